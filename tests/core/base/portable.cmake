list(APPEND PORTABLE
  PathUtilTests.cpp
  SettingsTests.cpp)
