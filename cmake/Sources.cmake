# Source lists by globbing, so that adding a file needs no edit here.
# Code that includes no Windows header is listed in a "portable*.cmake" beside it and is
# also built natively on Linux, where its tests run under AddressSanitizer and UBSan.
# Each folder is taken with its sub-folders (they show its layers); an entry written "-dir"
# leaves that sub-folder out, for a sub-folder that another target takes.
function(vantorel_glob out)
  vantorel_collect(files "*.cpp" ${ARGN})
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(vantorel_collect out pattern)
  set(files)
  foreach(dir IN LISTS ARGN)
    if(NOT dir MATCHES "^-")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/${pattern}")
      list(APPEND files ${found})
    endif()
  endforeach()
  foreach(dir IN LISTS ARGN)
    if(dir MATCHES "^-(.*)")
      list(FILTER files EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${CMAKE_MATCH_1}/")
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Each "portable*.cmake" of a folder or sub-folder appends file names (relative to that folder) to PORTABLE.
function(vantorel_portable out)
  vantorel_collect(lists "portable*.cmake" ${ARGN})
  set(files)
  foreach(list_file IN LISTS lists)
    get_filename_component(list_dir "${list_file}" DIRECTORY)
    set(PORTABLE)
    include("${list_file}")
    foreach(f IN LISTS PORTABLE)
      list(APPEND files "${list_dir}/${f}")
    endforeach()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

set(VANTOREL_CORE_DIRS src/core src/tools)
set(VANTOREL_UI_DIRS src/app src/ui)

# Test executables: name and the folders (comma-separated) of test sources it is built from.
set(VANTOREL_TEST_SETS
  "core_tests=tests/core,-tests/core/uninstall"
  "uninstall_tests=tests/core/uninstall"
  "tools_tests=tests/tools"
  "app_tests=tests/app"
  "ui_tests=tests/ui")

# Registers one CTest test per GoogleTest suite of an executable, so suites run in parallel
# and each gets its own throw-away Wine prefix. The remaining arguments are the command.
function(vantorel_add_suites target sources)
  set(suites)
  foreach(src IN LISTS sources)
    file(STRINGS "${src}" lines REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[A-Z_]+\\(([A-Za-z0-9_]+).*" "\\1" suite "${line}")
      list(APPEND suites "${suite}")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  foreach(suite IN LISTS suites)
    set(filter "${suite}.*:*/${suite}.*")
    add_test(NAME "${target}.${suite}" COMMAND ${ARGN} "--gtest_filter=${filter}")
  endforeach()
endfunction()
