list(APPEND PORTABLE
  BundlewareTableTests.cpp)
