list(APPEND PORTABLE
  AppLogEntry.cpp
  Cancel.cpp
  ExceptionText.cpp
  Invariant.cpp
  PathUtil.cpp
  Regex.cpp
  Settings.cpp
  Text.cpp
  Unicode.cpp)
