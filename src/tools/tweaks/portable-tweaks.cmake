list(APPEND PORTABLE
  PowerPlans.cpp
  TweakHistory.cpp)
