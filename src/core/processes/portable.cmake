list(APPEND PORTABLE
  ExplorerRestart.cpp
  OutputLines.cpp
  OutputTail.cpp
  ProcessTree.cpp
  ScriptOutcome.cpp)
