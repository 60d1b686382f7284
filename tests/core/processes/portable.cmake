list(APPEND PORTABLE
  OutputLinesTests.cpp
  OutputTailTests.cpp
  ProcessTreeTests.cpp
  ScriptOutcomeTests.cpp)
