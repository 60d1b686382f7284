list(APPEND PORTABLE
  Base64.cpp
  BackupInfo.cpp
  OutputLines.cpp
  ProcessTree.cpp
  RegFile.cpp)
