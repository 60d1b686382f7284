list(APPEND PORTABLE
  SafetyFolderRules.cpp
  SafetyKeyRules.cpp)
