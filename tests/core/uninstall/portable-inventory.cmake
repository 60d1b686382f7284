list(APPEND PORTABLE
  InstallDateTests.cpp
  ProductCodeTests.cpp
  UninstallCommandRulesTests.cpp)
