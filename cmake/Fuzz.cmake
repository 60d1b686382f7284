# libFuzzer targets for every parser of outside input, built natively with clang in their own
# build folder (scripts/build makes build/fuzz). Each fuzz/<name>.cpp becomes fuzz_<name>,
# linked with the portable sources, under AddressSanitizer and UBSan (float-cast-overflow
# named, as g++'s set leaves it out). fuzz/corpus/<name>/ holds the seeds and every input
# that once broke a target; `scripts/fuzz <name> [seconds]` runs one, and scripts/test runs
# each for a few seconds (fuzz.<name>).
set(VANTOREL_FUZZ_SANITIZERS address,undefined,float-cast-overflow)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -fno-omit-frame-pointer -g -fno-sanitize-recover=all)

vantorel_portable(fuzz_portable_sources ${VANTOREL_CORE_DIRS} ${VANTOREL_UI_DIRS})
add_library(vantorel_fuzz_portable STATIC ${fuzz_portable_sources})
target_include_directories(vantorel_fuzz_portable PUBLIC "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(vantorel_fuzz_portable PUBLIC vantorel_pcre2)
target_compile_options(vantorel_fuzz_portable PUBLIC -fsanitize=fuzzer-no-link,${VANTOREL_FUZZ_SANITIZERS})
target_link_options(vantorel_fuzz_portable PUBLIC -fsanitize=fuzzer,${VANTOREL_FUZZ_SANITIZERS})

file(GLOB fuzz_targets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/fuzz/*.cpp")
foreach(source IN LISTS fuzz_targets)
  get_filename_component(name "${source}" NAME_WE)
  add_executable(fuzz_${name} "${source}")
  target_link_libraries(fuzz_${name} PRIVATE vantorel_fuzz_portable)
endforeach()
