list(APPEND PORTABLE
  ExplorerRestart.cpp)
