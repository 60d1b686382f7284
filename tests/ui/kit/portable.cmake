list(APPEND PORTABLE
  DeletionModelTests.cpp
  DialogTextTests.cpp
  OperationTests.cpp)
