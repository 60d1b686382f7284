list(APPEND PORTABLE
  FitToScreen.cpp
  ShellRules.cpp)
