list(APPEND PORTABLE
  AppLog.cpp
  BackgroundSaver.cpp
  FolderSecurity.cpp
  PathUtil.cpp
  Settings.cpp
  ShellCodes.cpp
  Win32Names.cpp)
