list(APPEND PORTABLE
  SafetyKeys.cpp
  SafetyPaths.cpp)
