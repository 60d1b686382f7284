list(APPEND PORTABLE
  Base64Tests.cpp
  EventTests.cpp
  InvariantTests.cpp
  RegexTests.cpp
  TextTests.cpp)
