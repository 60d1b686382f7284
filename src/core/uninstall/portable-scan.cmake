list(APPEND PORTABLE
  CommandTargets.cpp
  LeftoverMatch.cpp)
