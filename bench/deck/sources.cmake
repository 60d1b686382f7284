# The deck benchmark shows real windows with the program's manifest (Common Controls 6) and
# fills its deck with the UI benchmark's page.
list(APPEND BENCH_SOURCES
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/BenchPage.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/KitGallery.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/UiTestManifest.rc")
