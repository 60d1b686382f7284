list(APPEND PORTABLE
  ProgramRowTests.cpp
  ProgramsModelTests.cpp)
