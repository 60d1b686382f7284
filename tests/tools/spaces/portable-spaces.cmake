list(APPEND PORTABLE
  FolderEmptierTests.cpp
  SystemSpacesMatchTests.cpp)
