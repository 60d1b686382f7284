list(APPEND PORTABLE
  LeftoverModel.cpp
  LeftoverRowPainter.cpp)
