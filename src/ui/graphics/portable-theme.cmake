list(APPEND PORTABLE
  ButtonLook.cpp
  Icons.cpp
  SvgPath.cpp)
