# Source lists by globbing, so that adding a file needs no edit here.
# Code that includes no Windows header is listed in a "portable*.cmake" beside it and is
# also built natively on Linux, where its tests run under AddressSanitizer and UBSan.
function(vantorel_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Each "portable*.cmake" of a folder appends file names (relative to that folder) to PORTABLE.
function(vantorel_portable out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB lists CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/portable*.cmake")
    foreach(list_file IN LISTS lists)
      set(PORTABLE)
      include("${list_file}")
      foreach(f IN LISTS PORTABLE)
        list(APPEND files "${CMAKE_SOURCE_DIR}/${dir}/${f}")
      endforeach()
    endforeach()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

set(VANTOREL_CORE_DIRS src/core src/core/uninstall src/tools)
set(VANTOREL_UI_DIRS src/app src/ui src/ui/tools)

# Test executables: name and the folders (comma-separated) of test sources it is built from.
set(VANTOREL_TEST_SETS
  "core_tests=tests/core"
  "uninstall_tests=tests/core/uninstall"
  "tools_tests=tests/tools"
  "app_tests=tests/app"
  "ui_tests=tests/ui,tests/ui/tools")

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
