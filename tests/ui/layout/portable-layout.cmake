list(APPEND PORTABLE
  GridDefsTests.cpp
  LayoutTests.cpp
  NodePaintTests.cpp)
