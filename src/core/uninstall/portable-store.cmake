list(APPEND PORTABLE
  StoreApps.cpp)
