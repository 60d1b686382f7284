# The programs benchmark shows the real main window: the program's manifest, the kit's
# bench start-up and the tests' message pump.
list(APPEND BENCH_SOURCES
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/BenchPage.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/KitGallery.cpp"
  "${CMAKE_SOURCE_DIR}/tests/support/Pump.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/UiTestManifest.rc")
