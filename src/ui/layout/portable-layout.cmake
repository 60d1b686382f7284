list(APPEND PORTABLE
  GridDefs.cpp
  Node.cpp
  Panels.cpp
  Visuals.cpp)
