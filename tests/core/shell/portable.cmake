list(APPEND PORTABLE
  LimitedTokenPlanTests.cpp
  LnkReaderTests.cpp)
