list(APPEND PORTABLE
  ChartInput.cpp
  DiskColors.cpp
  DiskDeletion.cpp
  DiskNavigator.cpp
  DiskNames.cpp
  DiskUsageMenu.cpp
  DiskUsageModel.cpp
  SunburstLayout.cpp
  TileRaster.cpp
  TreemapLayout.cpp)
