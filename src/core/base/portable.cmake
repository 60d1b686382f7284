list(APPEND PORTABLE
  AppLog.cpp
  FolderSecurity.cpp
  PathUtil.cpp
  Settings.cpp
  ShellCodes.cpp)
