list(APPEND PORTABLE
  ChartInputTests.cpp
  DiskColorsTests.cpp
  DiskDeletionTests.cpp
  DiskUsageMenuTests.cpp
  DiskUsageModelTests.cpp
  SunburstLayoutTests.cpp
  TileRasterTests.cpp
  TreemapLayoutTests.cpp)
