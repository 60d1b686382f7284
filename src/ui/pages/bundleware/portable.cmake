list(APPEND PORTABLE
  BundlewareModel.cpp)
