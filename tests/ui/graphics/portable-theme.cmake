list(APPEND PORTABLE
  ButtonLookTests.cpp
  ColorTests.cpp
  IconsTests.cpp
  SvgPathTests.cpp)
