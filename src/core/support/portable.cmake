list(APPEND PORTABLE
  Base64.cpp
  Cancel.cpp
  ExceptionText.cpp
  Invariant.cpp
  Regex.cpp
  Text.cpp
  Unicode.cpp)
