# Test code is compiled for a short build, not for speed: the suites spend their time in Wine
# and in the product's code, which keeps its optimisation. Three quarters of the build's time
# went to test sources at -O2 with full debug information, most of it in parsing the same
# Windows, GoogleTest and library headers again for every file.
set(test_targets vantorel_test_support)
foreach(set IN LISTS VANTOREL_TEST_SETS)
  string(REGEX REPLACE "=.*" "" name "${set}")
  if(TARGET ${name})
    list(APPEND test_targets ${name})
  endif()
endforeach()

if(WIN32)
  foreach(target IN LISTS test_targets ITEMS gtest gtest_main gmock gmock_main)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE -O1)
    endif()
  endforeach()
  # One precompiled header for all test code. The test sources still include what they use:
  # the header only makes those includes cheap. Not windows.h: its macros (near, far, ...)
  # would reach test files that never include it.
  target_precompile_headers(vantorel_test_support PRIVATE
    <gtest/gtest.h> <gmock/gmock.h>
    <chrono> <functional> <map> <memory> <optional> <string> <string_view> <thread> <vector>)
  foreach(target IN LISTS test_targets)
    if(NOT target STREQUAL "vantorel_test_support")
      target_precompile_headers(${target} REUSE_FROM vantorel_test_support)
    endif()
  endforeach()
endif()
