list(APPEND PORTABLE
  StubbornModel.cpp)
