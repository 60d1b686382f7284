list(APPEND PORTABLE
  FolderEmptier.cpp
  SystemSpaces.cpp)
