list(APPEND PORTABLE
  CleanupModel.cpp
  StartupModel.cpp
  TweaksModel.cpp)
