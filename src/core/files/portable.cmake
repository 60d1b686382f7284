list(APPEND PORTABLE
  LockerInfo.cpp)
