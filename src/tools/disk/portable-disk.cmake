list(APPEND PORTABLE
  DiskArena.cpp
  DiskNode.cpp
  DiskScanner.cpp
  DiskTree.cpp
  DiskTreeBuilder.cpp)
