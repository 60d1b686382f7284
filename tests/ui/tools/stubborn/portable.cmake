list(APPEND PORTABLE
  StubbornModelTests.cpp)
