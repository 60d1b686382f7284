list(APPEND PORTABLE
  WizardFlow.cpp)
