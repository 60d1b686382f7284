list(APPEND PORTABLE
  ButtonLook.cpp
  CheckBoxLook.cpp
  Icons.cpp
  SvgPath.cpp)
