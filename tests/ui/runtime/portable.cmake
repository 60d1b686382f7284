list(APPEND PORTABLE
  BusyGuardTests.cpp
  DispatcherQueueTests.cpp
  TaskLifetimeTests.cpp)
