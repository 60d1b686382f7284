list(APPEND PORTABLE
  AppLog.cpp
  BackgroundSaver.cpp
  PathUtil.cpp
  Settings.cpp)
