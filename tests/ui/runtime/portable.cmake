list(APPEND PORTABLE
  BatchLoaderTests.cpp
  BusyGuardTests.cpp
  DispatcherQueueTests.cpp
  TaskLifetimeTests.cpp)
