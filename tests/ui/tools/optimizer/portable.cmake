list(APPEND PORTABLE
  CleanupModelTests.cpp
  MaintenanceModelTests.cpp
  StartupModelTests.cpp
  TweaksModelTests.cpp)
