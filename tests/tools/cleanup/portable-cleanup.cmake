list(APPEND PORTABLE
  CleanupMemory.cpp
  QuickCleanerTests.cpp)
