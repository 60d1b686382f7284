list(APPEND PORTABLE
  ExplorerRestartPlanTests.cpp)
