list(APPEND PORTABLE
  CardFocus.cpp
  RowBadges.cpp
  TickSet.cpp)
