list(APPEND PORTABLE
  CardFocus.cpp
  LogLines.cpp
  SpeakableText.cpp)
