list(APPEND PORTABLE
  BackupInfo.cpp
  OutputLines.cpp
  OutputTail.cpp
  ProcessTree.cpp
  RegFile.cpp
  RegFileParse.cpp)
