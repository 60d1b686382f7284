list(APPEND PORTABLE
  InstallDate.cpp)
