list(APPEND PORTABLE
  CommandTargets.cpp
  InstallFolderFiles.cpp
  LeftoverMatch.cpp)
