list(APPEND PORTABLE
  BackupInfoTests.cpp
  OutputLinesTests.cpp
  OutputTailTests.cpp
  ProcessTreeTests.cpp
  RegFileTests.cpp)
