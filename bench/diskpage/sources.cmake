# The Disk usage page in a window of its own: the program's manifest, the kit's bench
# start-up and the tests' message pump.
list(APPEND BENCH_SOURCES
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/BenchPage.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/KitGallery.cpp"
  "${CMAKE_SOURCE_DIR}/tests/support/Pump.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/UiTestManifest.rc")
