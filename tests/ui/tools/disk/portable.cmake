list(APPEND PORTABLE
  ChartInputTests.cpp
  DiskColorsTests.cpp
  DiskDeletionTests.cpp
  DiskNavigatorTests.cpp
  DiskUsageMenuTests.cpp
  DiskUsageModelTests.cpp
  SunburstLayoutTests.cpp
  TileRasterTests.cpp
  TreemapLayoutTests.cpp)
