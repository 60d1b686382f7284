list(APPEND PORTABLE
  CleanupModelTests.cpp
  StartupModelTests.cpp)
