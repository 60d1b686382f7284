list(APPEND PORTABLE
  ForcedFormTests.cpp)
