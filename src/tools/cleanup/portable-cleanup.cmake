list(APPEND PORTABLE
  QuickCleaner.cpp)
