list(APPEND PORTABLE
  CardFocusTests.cpp
  TickSetTests.cpp)
