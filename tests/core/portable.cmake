list(APPEND PORTABLE
  PathUtilRulesTests.cpp
  SettingsTextTests.cpp)
