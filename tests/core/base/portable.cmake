list(APPEND PORTABLE
  FolderSecurityTests.cpp
  PathUtilTests.cpp
  SettingsTests.cpp)
