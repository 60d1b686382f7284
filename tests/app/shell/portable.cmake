list(APPEND PORTABLE
  FitToScreenTests.cpp
  ShellRulesTests.cpp)
