list(APPEND PORTABLE
  BackupInfoTests.cpp
  OutputLinesTests.cpp
  ProcessTreeTests.cpp
  RegFileParseTests.cpp
  RegFileTests.cpp)
