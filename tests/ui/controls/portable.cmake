list(APPEND PORTABLE
  CardFocusTests.cpp
  LogLinesTests.cpp
  RowsSpaceTicksTests.cpp
  SpeakableTextTests.cpp)
