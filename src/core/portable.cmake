list(APPEND PORTABLE
  AppLogEntry.cpp
  PathUtil.cpp
  ScriptOutcome.cpp
  Settings.cpp)
