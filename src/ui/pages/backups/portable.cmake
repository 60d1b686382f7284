list(APPEND PORTABLE
  BackupsModel.cpp
  LogTail.cpp)
