list(APPEND PORTABLE
  BackupsModelTests.cpp
  LogTailTests.cpp)
