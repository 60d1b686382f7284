list(APPEND PORTABLE
  DeletionOutcome.cpp
  LockerInfo.cpp
  NameMatch.cpp)
