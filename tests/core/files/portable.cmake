list(APPEND PORTABLE
  NameMatchTests.cpp)
