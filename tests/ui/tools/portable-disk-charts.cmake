list(APPEND PORTABLE
  ChartInputTests.cpp
  DiskColorsTests.cpp
  DiskDeletionTests.cpp
  DiskUsageModelTests.cpp
  SunburstLayoutTests.cpp
  TileRasterTests.cpp
  TreemapLayoutTests.cpp)
