list(APPEND PORTABLE
  LnkParse.cpp)
