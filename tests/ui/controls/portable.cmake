list(APPEND PORTABLE
  CardFocusTests.cpp
  LogLinesTests.cpp
  SpeakableTextTests.cpp)
