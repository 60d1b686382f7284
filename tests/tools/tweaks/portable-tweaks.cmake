list(APPEND PORTABLE
  TweakHistoryTests.cpp)
