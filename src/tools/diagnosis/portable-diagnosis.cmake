list(APPEND PORTABLE
  PathDiagnostics.cpp)
