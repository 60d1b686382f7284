list(APPEND PORTABLE
  LogLines.cpp
  SpeakableText.cpp)
