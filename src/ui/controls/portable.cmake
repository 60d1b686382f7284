list(APPEND PORTABLE
  CardFocus.cpp
  LogLines.cpp
  RowsSpaceTicks.cpp
  SpeakableText.cpp)
