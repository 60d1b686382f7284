list(APPEND PORTABLE
  DiagnosisMemory.cpp
  PathDiagnosticsWalkTests.cpp)
