list(APPEND PORTABLE
  BackupInfoTests.cpp
  OutputLinesTests.cpp
  OutputTailTests.cpp
  ProcessTreeTests.cpp
  RegFileParseTests.cpp
  RegFileTests.cpp)
