list(APPEND PORTABLE
  BackgroundSaverTests.cpp
  FolderSecurityTests.cpp
  PathUtilTests.cpp
  SettingsTests.cpp
  Win32NamesTests.cpp)
