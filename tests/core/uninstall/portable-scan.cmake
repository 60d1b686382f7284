list(APPEND PORTABLE
  CommandTargetsTests.cpp
  LeftoverMatchTests.cpp)
