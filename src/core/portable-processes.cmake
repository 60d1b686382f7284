list(APPEND PORTABLE
  BackupInfo.cpp
  OutputLines.cpp
  ProcessTree.cpp
  RegFile.cpp
  RegFileParse.cpp)
