# Benchmarks: one program per folder under bench/ (bench/<name>/*.cpp → bin/bench/<name>.exe),
# built only on demand and run under Wine by `scripts/bench <name>`; never part of the tests.
# A bench folder may hold a sources.cmake that appends further files to BENCH_SOURCES, such as
# the framework-free helpers of tests/support.
file(GLOB bench_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/bench/*")
foreach(dir IN LISTS bench_dirs)
  if(NOT IS_DIRECTORY "${dir}")
    continue()
  endif()
  get_filename_component(name "${dir}" NAME)
  file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(EXISTS "${dir}/sources.cmake")
    include("${dir}/sources.cmake")
  endif()
  add_executable(bench_${name} EXCLUDE_FROM_ALL ${BENCH_SOURCES})
  target_include_directories(bench_${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  # The UI library carries the core; GoogleTest for the helpers of tests/support that report
  # a wait that gave up (the message pump).
  target_link_libraries(bench_${name} PRIVATE vantorel_ui GTest::gtest)
  target_link_options(bench_${name} PRIVATE -municode)  # entry point wmain
  set_target_properties(bench_${name} PROPERTIES OUTPUT_NAME "${name}"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin/bench")
endforeach()
