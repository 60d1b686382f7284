list(APPEND PORTABLE
  ChartInput.cpp
  DiskColors.cpp
  DiskNames.cpp
  DiskUsageModel.cpp
  SunburstLayout.cpp
  TreemapLayout.cpp)
