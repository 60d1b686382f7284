list(APPEND PORTABLE
  PathUtilRulesTests.cpp
  ScriptOutcomeTests.cpp
  SettingsTextTests.cpp)
