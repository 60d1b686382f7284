list(APPEND PORTABLE
  LogLinesTests.cpp
  SpeakableTextTests.cpp)
