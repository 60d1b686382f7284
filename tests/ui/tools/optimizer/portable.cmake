list(APPEND PORTABLE
  CleanupModelTests.cpp
  StartupModelTests.cpp
  TweaksModelTests.cpp)
