# The start benchmark runs with the program's manifest (Common Controls 6, DPI awareness) and
# takes the median helper of the UI benchmarks.
list(APPEND BENCH_SOURCES
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/BenchPage.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/KitGallery.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/UiTestManifest.rc")
