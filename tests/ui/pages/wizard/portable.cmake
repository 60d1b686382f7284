list(APPEND PORTABLE
  WizardFlowTests.cpp)
