list(APPEND PORTABLE
  LimitedTokenPlan.cpp
  LnkReader.cpp)
