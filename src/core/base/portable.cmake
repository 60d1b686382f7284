list(APPEND PORTABLE
  AppLog.cpp
  PathUtil.cpp
  Settings.cpp
  ShellCodes.cpp)
