list(APPEND PORTABLE
  ChartInputTests.cpp
  DiskColorsTests.cpp
  DiskUsageModelTests.cpp
  SunburstLayoutTests.cpp
  TreemapLayoutTests.cpp)
