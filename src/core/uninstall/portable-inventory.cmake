list(APPEND PORTABLE
  InstallDate.cpp
  ProductCode.cpp
  ProgramScope.cpp
  UninstallCommand.cpp)
