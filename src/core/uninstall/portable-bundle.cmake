list(APPEND PORTABLE
  BundleSignature.cpp
  Bundleware.cpp)
