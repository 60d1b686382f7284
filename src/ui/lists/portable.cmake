list(APPEND PORTABLE
  CardFocus.cpp
  TickSet.cpp)
