list(APPEND PORTABLE
  FitToScreen.cpp
  PageTable.cpp
  ShellRules.cpp)
