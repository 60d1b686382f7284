list(APPEND PORTABLE
  FormatTests.cpp
  PeImage.cpp
  PeImageTests.cpp
  TextTableLookupTests.cpp
  TextTableSourceScanTests.cpp
  TextTableStructureTests.cpp)
