list(APPEND PORTABLE
  BackgroundSaverTests.cpp
  PathUtilTests.cpp
  SettingsTests.cpp)
