list(APPEND PORTABLE
  DiskColorsTests.cpp
  SunburstLayoutTests.cpp
  TreemapLayoutTests.cpp)
