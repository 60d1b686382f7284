list(APPEND PORTABLE
  InstallDate.cpp
  ProductCode.cpp
  UninstallCommand.cpp)
