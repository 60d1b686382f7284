list(APPEND PORTABLE
  BundlewareModelTests.cpp)
