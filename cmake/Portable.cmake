# The benchmarks' portable halves are built in a folder of their own, optimised and without
# sanitizers, so that they measure the code and not the checks.
option(VANTOREL_NATIVE_BENCH "Build the native benchmarks instead of the tests" OFF)
if(VANTOREL_NATIVE_BENCH)
  include(cmake/NativeBench.cmake)
  return()
endif()

# Native Linux build of the Windows-free logic, with AddressSanitizer and UBSan. g++'s
# "undefined" leaves out float-cast-overflow (a NaN or huge double turned into an int or a
# float), so it is named on its own.
set(VANTOREL_SANITIZERS address,undefined,float-cast-overflow)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -fsanitize=${VANTOREL_SANITIZERS} -fno-omit-frame-pointer
  -fno-sanitize-recover=all)
add_link_options(-fsanitize=${VANTOREL_SANITIZERS})

vantorel_portable(portable_sources ${VANTOREL_CORE_DIRS} ${VANTOREL_UI_DIRS})
vantorel_portable(portable_test_sources tests/core tests/tools tests/app tests/ui)
add_executable(portable_tests ${portable_sources} ${portable_test_sources})
target_include_directories(portable_tests PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
target_link_libraries(portable_tests PRIVATE vantorel_pcre2 GTest::gtest GTest::gtest_main)
add_test(NAME portable_tests COMMAND portable_tests)
target_compile_definitions(portable_tests PRIVATE VANTOREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
