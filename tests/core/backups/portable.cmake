list(APPEND PORTABLE
  BackupInfoTests.cpp
  RegFileParseTests.cpp
  RegFileTests.cpp)
