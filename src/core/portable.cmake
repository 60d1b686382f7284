list(APPEND PORTABLE
  AppLogEntry.cpp
  PathUtil.cpp
  Settings.cpp)
