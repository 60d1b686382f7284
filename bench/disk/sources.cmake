# The hover repaint of the charts shows a window: the disk benchmark runs with the program's
# manifest and starts its UI like the UI benchmark.
list(APPEND BENCH_SOURCES
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/BenchPage.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/KitGallery.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/UiTestManifest.rc")
