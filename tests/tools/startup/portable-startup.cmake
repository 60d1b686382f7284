list(APPEND PORTABLE
  StartupApprovedTests.cpp)
