list(APPEND PORTABLE
  AboutModelTests.cpp)
