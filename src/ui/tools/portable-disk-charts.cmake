list(APPEND PORTABLE
  ChartInput.cpp
  DiskColors.cpp
  DiskNames.cpp
  SunburstLayout.cpp
  TreemapLayout.cpp)
