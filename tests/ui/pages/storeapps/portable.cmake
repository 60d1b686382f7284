list(APPEND PORTABLE
  StoreAppsModelTests.cpp)
