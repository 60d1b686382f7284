list(APPEND PORTABLE
  EventTests.cpp
  InvariantTests.cpp
  PathUtilRulesTests.cpp
  RegexTests.cpp
  SettingsTextTests.cpp
  TextTests.cpp)
