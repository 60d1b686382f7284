list(APPEND PORTABLE
  CommandTargetsTests.cpp
  InstallFolderFilesTests.cpp
  LeftoverMatchTests.cpp)
