list(APPEND PORTABLE
  TextTests.cpp)
