list(APPEND PORTABLE
  Format.cpp
  L.cpp)
