list(APPEND PORTABLE
  SafetyRulesTests.cpp)
