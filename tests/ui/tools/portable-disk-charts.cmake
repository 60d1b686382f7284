list(APPEND PORTABLE
  ChartInputTests.cpp
  DiskColorsTests.cpp
  SunburstLayoutTests.cpp
  TreemapLayoutTests.cpp)
