list(APPEND PORTABLE
  StoreAppsTextTests.cpp)
