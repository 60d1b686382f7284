list(APPEND PORTABLE
  LnkReaderTests.cpp)
