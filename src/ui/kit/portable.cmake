list(APPEND PORTABLE
  DialogText.cpp)
