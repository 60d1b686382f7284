list(APPEND PORTABLE
  LeftoverModelTests.cpp)
