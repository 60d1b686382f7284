list(APPEND PORTABLE
  ProgramDetails.cpp
  ProgramRow.cpp
  ProgramsModel.cpp)
