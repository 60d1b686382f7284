list(APPEND PORTABLE
  CleanupModel.cpp
  MaintenanceModel.cpp
  StartupModel.cpp
  TweaksModel.cpp)
