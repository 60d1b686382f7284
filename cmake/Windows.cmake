enable_language(RC)
# zlib's static library, not its import library: the latter would make every executable need
# zlib1.dll beside it. A cache from before this choice is searched again.
set(ZLIB_USE_STATIC_LIBS ON)
if(ZLIB_LIBRARY_RELEASE MATCHES "\\.dll\\.a$")
  unset(ZLIB_LIBRARY_RELEASE CACHE)
endif()
find_package(ZLIB REQUIRED)

add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# libstdc++ 12's own semaphores wait, on Windows, through a condition variable that can miss its
# wake-up and block for ever. std::stop_callback waits on one when it is destroyed while another
# thread runs it (a Delay stopped from a worker, a stop-token wait on a condition variable), so
# the UI thread hung now and then. Windows semaphores, through the threads library's sem_t, are
# sound; every file is built with the same choice, as it changes the layout of those types.
add_compile_definitions(_GLIBCXX_USE_POSIX_SEMAPHORE=1)
# One self-contained executable: no runtime DLL beside it.
add_link_options(-static -static-libgcc -static-libstdc++)

set(VANTOREL_SYSTEM_LIBS
  user32 gdi32 gdiplus comctl32 comdlg32 shell32 shlwapi ole32 oleaut32 uuid advapi32
  rstrtmgr dwmapi uxtheme msimg32 version userenv ws2_32 bcrypt psapi ntdll imm32 winmm oleacc)
# The program runs as administrator from wherever it was saved, so a DLL that Windows would
# look for beside it first must not be an ordinary import: the ones that are not Known DLLs
# are delay-loaded, after the entry point has limited DLL searches to System32. comctl32's
# version 6 still comes from the manifest's side-by-side assembly, which the loader consults
# before any folder. app_tests plants a DLL of each of these names beside the program.
set(VANTOREL_DELAY_LOADED_DLLS bcrypt comctl32 dwmapi msimg32 oleacc rstrtmgr userenv uxtheme version winmm)
include(cmake/DelayImports.cmake)
foreach(name IN LISTS VANTOREL_DELAY_LOADED_DLLS)
  vantorel_delay_import_library(library ${name})
  list(TRANSFORM VANTOREL_SYSTEM_LIBS REPLACE "^${name}$" "${library}")
endforeach()
list(APPEND VANTOREL_SYSTEM_LIBS delayimp)  # __delayLoadHelper2, which loads them

# The text table sits below the engine as well as the UI: an engine text that is shown
# translated (a storage-area action's in-use count) is looked up where it is made.
set(VANTOREL_TEXT_SOURCES "${CMAKE_SOURCE_DIR}/src/app/L.cpp" "${CMAKE_SOURCE_DIR}/src/app/Format.cpp")
add_library(vantorel_text STATIC ${VANTOREL_TEXT_SOURCES})
target_include_directories(vantorel_text PUBLIC "${CMAKE_SOURCE_DIR}/src")

vantorel_glob(core_sources ${VANTOREL_CORE_DIRS})
add_library(vantorel_core STATIC ${core_sources})
target_include_directories(vantorel_core PUBLIC "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(vantorel_core PUBLIC vantorel_text vantorel_pcre2 ZLIB::ZLIB ${VANTOREL_SYSTEM_LIBS})

vantorel_glob(ui_sources ${VANTOREL_UI_DIRS})
list(FILTER ui_sources EXCLUDE REGEX "/src/app/Main\\.cpp$")
list(REMOVE_ITEM ui_sources ${VANTOREL_TEXT_SOURCES})
add_library(vantorel_ui STATIC ${ui_sources})
target_link_libraries(vantorel_ui PUBLIC vantorel_core)

add_executable(Vantorel WIN32 src/app/Main.cpp assets/Vantorel.rc)
target_link_libraries(Vantorel PRIVATE vantorel_ui)
# The entry point limits DLL searches to System32 before the C runtime starts (src/app/Main.cpp).
target_link_options(Vantorel PRIVATE -municode -Wl,--entry=VantorelStart)
# GNU ld 2.40 does not point the load configuration directory at _load_config_used (later
# versions do): without the entry, Windows never reads the flags that keep the executable's own
# imports to System32.
find_program(VANTOREL_PYTHON NAMES python3 REQUIRED)
add_custom_command(TARGET Vantorel POST_BUILD
  COMMAND "${VANTOREL_PYTHON}" "${CMAKE_SOURCE_DIR}/cmake/set-load-config.py" "${CMAKE_NM}" "$<TARGET_FILE:Vantorel>"
  VERBATIM)
set_target_properties(Vantorel PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
set_source_files_properties(assets/Vantorel.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_SOURCE_DIR}/assets/Vantorel.manifest;${CMAKE_SOURCE_DIR}/assets/Assets.rc;${CMAKE_SOURCE_DIR}/assets/app.ico;${CMAKE_SOURCE_DIR}/assets/logo.png")

# ---- tests ----
# Small programs the tests start as real processes (one folder each under tests/programs).
file(GLOB program_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/programs/*")
foreach(dir IN LISTS program_dirs)
  if(IS_DIRECTORY "${dir}")
    get_filename_component(name "${dir}" NAME)
    file(GLOB program_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    add_executable(${name} ${program_sources})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin/programs")
    target_link_libraries(${name} PRIVATE vantorel_core)  # shared text helpers and quoting
    target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")  # the tests' patience
    target_link_options(${name} PRIVATE -municode)  # entry point wmain
    list(APPEND VANTOREL_TEST_PROGRAMS ${name})
  endif()
endforeach()

vantorel_glob(support_sources tests/support)
add_library(vantorel_test_support STATIC ${support_sources})
target_include_directories(vantorel_test_support PUBLIC "${CMAKE_SOURCE_DIR}/tests")
target_link_libraries(vantorel_test_support PUBLIC vantorel_ui GTest::gtest GTest::gmock)

set(VANTOREL_WINE_TEST "${CMAKE_SOURCE_DIR}/tests/harness/wine-test")
foreach(set IN LISTS VANTOREL_TEST_SETS)
  string(REPLACE "=" ";" parts "${set}")
  string(REPLACE "," ";" parts "${parts}")
  list(GET parts 0 name)
  list(SUBLIST parts 1 -1 dirs)
  vantorel_glob(test_sources ${dirs})
  if(NOT test_sources)
    continue()
  endif()
  add_executable(${name} ${test_sources} "${CMAKE_SOURCE_DIR}/tests/support/main/TestMain.cpp")
  target_link_libraries(${name} PRIVATE vantorel_test_support)
  add_dependencies(${name} Vantorel)  # tests start the real program
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
  if(VANTOREL_TEST_PROGRAMS)
    add_dependencies(${name} ${VANTOREL_TEST_PROGRAMS})
  endif()
  vantorel_add_suites(${name} "${test_sources}" "${VANTOREL_WINE_TEST}" "${CMAKE_BINARY_DIR}" "bin/${name}.exe")
endforeach()

# Fixtures that tests build from sources kept in the repository (installers, packages).
file(GLOB fixture_lists CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/fixtures/*.cmake")
foreach(list_file IN LISTS fixture_lists)
  include("${list_file}")
endforeach()

# The portable tests, built natively in a second build folder by scripts/test, join this run.
if(VANTOREL_NATIVE_BUILD_DIR AND EXISTS "${VANTOREL_NATIVE_BUILD_DIR}/portable_tests")
  add_test(NAME portable_tests COMMAND "${VANTOREL_NATIVE_BUILD_DIR}/portable_tests")
endif()
# A short run of every fuzz target, built natively with clang by scripts/build: the checked-in
# corpus (seeds and every input that once broke a target) replayed, then a few seconds of new
# inputs, so that a regression shows in every test run.
if(VANTOREL_FUZZ_BUILD_DIR)
  file(GLOB fuzz_targets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/fuzz/*.cpp")
  foreach(source IN LISTS fuzz_targets)
    get_filename_component(name "${source}" NAME_WE)
    add_test(NAME fuzz.${name} COMMAND "${CMAKE_SOURCE_DIR}/tests/harness/fuzz-run" "${VANTOREL_FUZZ_BUILD_DIR}" ${name} 5
      "${CMAKE_BINARY_DIR}/fuzz-artifacts")
  endforeach()
endif()
add_test(NAME lint_coroutines COMMAND "${CMAKE_SOURCE_DIR}/tests/harness/lint-coroutines" "${CMAKE_SOURCE_DIR}/src")
# Families stand on the ones below them: no folder includes a sibling that includes it back.
add_test(NAME folder_cycles COMMAND "${CMAKE_SOURCE_DIR}/tests/harness/folder-cycles" "${CMAKE_SOURCE_DIR}/src")
include(cmake/Bench.cmake)
