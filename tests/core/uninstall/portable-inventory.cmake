list(APPEND PORTABLE
  InstallDateTests.cpp)
