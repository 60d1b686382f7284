list(APPEND PORTABLE
  PageTable.cpp)
