list(APPEND PORTABLE
  LogLines.cpp)
