list(APPEND PORTABLE
  DiskColors.cpp
  SunburstLayout.cpp
  TreemapLayout.cpp)
