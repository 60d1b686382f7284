list(APPEND PORTABLE
  SafetyTests.cpp)
