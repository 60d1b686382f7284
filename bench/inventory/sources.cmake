# The hive helper loads the second user hive the benchmark reads.
list(APPEND BENCH_SOURCES "${CMAKE_SOURCE_DIR}/tests/support/UserHive.cpp")
