list(APPEND PORTABLE
  DialogTextTests.cpp
  OperationTests.cpp)
