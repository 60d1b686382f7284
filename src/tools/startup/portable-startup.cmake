list(APPEND PORTABLE
  StartupApproved.cpp)
