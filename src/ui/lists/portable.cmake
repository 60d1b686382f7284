list(APPEND PORTABLE
  RowBadges.cpp
  TickSet.cpp)
