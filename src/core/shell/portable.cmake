list(APPEND PORTABLE
  LnkReader.cpp)
