list(APPEND PORTABLE
  LnkParseTests.cpp)
