list(APPEND PORTABLE
  FolderEmptier.cpp
  SystemSpacesRules.cpp)
