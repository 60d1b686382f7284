list(APPEND PORTABLE
  SettingsModelTests.cpp)
