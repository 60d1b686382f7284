list(APPEND PORTABLE
  DiskArena.cpp
  DiskListing.cpp
  DiskNode.cpp
  DiskScanner.cpp
  DiskTree.cpp
  DiskTreeBuilder.cpp)
