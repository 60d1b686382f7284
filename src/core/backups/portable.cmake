list(APPEND PORTABLE
  BackupInfo.cpp
  RegFile.cpp
  RegFileParse.cpp)
