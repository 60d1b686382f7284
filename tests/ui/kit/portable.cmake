list(APPEND PORTABLE
  OperationTests.cpp)
