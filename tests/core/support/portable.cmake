list(APPEND PORTABLE
  Base64Tests.cpp
  EventTests.cpp
  InvariantTests.cpp
  RegexTests.cpp
  StopCallbackTests.cpp
  TextTests.cpp)
