list(APPEND PORTABLE
  BackupInfoTests.cpp
  OutputLinesTests.cpp
  ProcessTreeTests.cpp
  RegFileTests.cpp)
