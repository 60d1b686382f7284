list(APPEND PORTABLE
  ColumnsTests.cpp
  GridDefsTests.cpp
  LayoutTests.cpp
  NodePaintTests.cpp)
