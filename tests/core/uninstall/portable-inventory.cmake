list(APPEND PORTABLE
  InstallDateTests.cpp
  ProductCodeTests.cpp
  UninstallCommandTests.cpp)
