list(APPEND PORTABLE
  AboutModel.cpp)
