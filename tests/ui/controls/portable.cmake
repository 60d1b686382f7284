list(APPEND PORTABLE
  LogLinesTests.cpp)
