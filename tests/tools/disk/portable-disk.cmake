list(APPEND PORTABLE
  DiskTreeBuildTests.cpp
  DiskTreePatchTests.cpp)
