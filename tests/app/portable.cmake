list(APPEND PORTABLE
  FormatTests.cpp
  TextTableLookupTests.cpp
  TextTableSourceScanTests.cpp
  TextTableStructureTests.cpp)
