# Native, optimised builds of the benchmarks' portable halves (bench/<name>/native/*.cpp →
# native_bench_<name>), without sanitizers: scripts/bench builds and runs them before the
# Windows half. They link the same portable code the native tests do.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
vantorel_portable(portable_sources ${VANTOREL_CORE_DIRS} ${VANTOREL_UI_DIRS})
add_library(vantorel_bench_portable STATIC ${portable_sources})
target_include_directories(vantorel_bench_portable PUBLIC "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(vantorel_bench_portable PUBLIC vantorel_pcre2)

file(GLOB native_bench_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/bench/*/native")
foreach(dir IN LISTS native_bench_dirs)
  get_filename_component(parent "${dir}" DIRECTORY)
  get_filename_component(name "${parent}" NAME)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_executable(native_bench_${name} EXCLUDE_FROM_ALL ${sources})
  target_include_directories(native_bench_${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(native_bench_${name} PRIVATE vantorel_bench_portable)
endforeach()

# The disk benchmarks' tree, made natively in the build folder before they run under Wine.
add_executable(native_disk_bench_tree EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/bench/disk/tree/MakeDiskBenchTree.cpp")
