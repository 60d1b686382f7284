# The UI benchmark shows real windows: it runs with the program's manifest (Common Controls 6)
# and paints its list rows like the gallery.
list(APPEND BENCH_SOURCES
  "${CMAKE_SOURCE_DIR}/tests/ui/kit/KitGallery.cpp"
  "${CMAKE_SOURCE_DIR}/tests/ui/UiTestManifest.rc")
