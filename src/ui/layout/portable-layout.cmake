list(APPEND PORTABLE
  Columns.cpp
  GridDefs.cpp
  Node.cpp
  Panels.cpp
  Visuals.cpp)
