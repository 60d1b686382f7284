list(APPEND PORTABLE
  ExplorerRestartPlanTests.cpp
  OutputLinesTests.cpp
  OutputTailTests.cpp
  ProcessTreeTests.cpp
  ScriptOutcomeTests.cpp)
