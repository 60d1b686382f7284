# The UI benchmark shows real windows: it runs with the program's manifest (Common Controls 6)
# and builds its page like the deck benchmark, with list rows painted like the gallery's.
list(APPEND BENCH_SOURCES
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/BenchPage.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/KitGallery.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/UiTestManifest.rc")
