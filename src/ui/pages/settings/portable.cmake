list(APPEND PORTABLE
  SettingsModel.cpp)
