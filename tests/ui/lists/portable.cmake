list(APPEND PORTABLE
  TickSetTests.cpp)
