list(APPEND PORTABLE
  Base64Tests.cpp
  BackupInfoTests.cpp
  OutputLinesTests.cpp
  ProcessTreeTests.cpp
  RegFileTests.cpp)
