list(APPEND PORTABLE
  StoreAppsModel.cpp)
