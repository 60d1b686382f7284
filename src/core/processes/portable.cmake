list(APPEND PORTABLE
  OutputLines.cpp
  OutputTail.cpp
  ProcessTree.cpp
  ScriptOutcome.cpp)
