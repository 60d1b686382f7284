list(APPEND PORTABLE
  DeletionModel.cpp
  DialogText.cpp)
