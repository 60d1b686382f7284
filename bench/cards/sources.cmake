# The card benchmark shows real windows: it runs with the program's manifest (Common Controls 6)
# and starts the UI as the other window benchmarks do.
list(APPEND BENCH_SOURCES
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/BenchPage.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/KitGallery.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/UiTestManifest.rc")
