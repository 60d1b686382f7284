list(APPEND PORTABLE
  ForcedForm.cpp)
