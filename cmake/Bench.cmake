# Benchmarks: one program per folder under bench/ (bench/<name>/*.cpp → bin/bench/<name>.exe),
# built only on demand and run under Wine by `scripts/bench <name>`; never part of the tests.
# A bench folder may hold a sources.cmake that appends further files to BENCH_SOURCES, such as
# the helpers of tests/support, and set BENCH_LIBRARIES to what those need.
file(GLOB bench_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/bench/*")
foreach(dir IN LISTS bench_dirs)
  if(NOT IS_DIRECTORY "${dir}")
    continue()
  endif()
  get_filename_component(name "${dir}" NAME)
  file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(BENCH_LIBRARIES "")
  if(EXISTS "${dir}/sources.cmake")
    include("${dir}/sources.cmake")
  endif()
  add_executable(bench_${name} EXCLUDE_FROM_ALL ${BENCH_SOURCES})
  target_include_directories(bench_${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(bench_${name} PRIVATE vantorel_ui ${BENCH_LIBRARIES})  # the UI library carries the core
  target_link_options(bench_${name} PRIVATE -municode)  # entry point wmain
  set_target_properties(bench_${name} PROPERTIES OUTPUT_NAME "${name}"
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin/bench")
endforeach()
