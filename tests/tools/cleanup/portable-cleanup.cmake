list(APPEND PORTABLE
  QuickCleanerMemory.cpp
  QuickCleanerTests.cpp)
