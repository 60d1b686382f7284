# The shortcut helper writes the template shortcut the synthetic Start Menu is made of.
list(APPEND BENCH_SOURCES "${CMAKE_SOURCE_DIR}/tests/support/ShellLink.cpp")
