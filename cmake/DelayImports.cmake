# Delay-import libraries for system DLLs that are not Known DLLs.
#
# Windows takes a Known DLL from System32 always; any other DLL an executable imports is looked
# for in the executable's own folder first, before its entry point runs. Linked through a
# delay-import library instead, such a DLL loads at its first call, after the entry point has
# limited DLL searches to System32. mingw-w64 ships no delay-import libraries, so each is made
# here with dlltool from the functions its import library names, once per build folder.

# Sets `out` to the delay-import library for the system DLL `name` (e.g. "dwmapi").
function(vantorel_delay_import_library out name)
  find_library(VANTOREL_IMPORT_LIBRARY_${name} NAMES ${name} REQUIRED NO_CACHE)
  set(import_library "${VANTOREL_IMPORT_LIBRARY_${name}}")
  set(folder "${CMAKE_BINARY_DIR}/delay-imports")
  set(def "${folder}/${name}.def")
  set(library "${folder}/lib${name}-delay.a")
  if(NOT EXISTS "${library}" OR "${import_library}" IS_NEWER_THAN "${library}")
    execute_process(COMMAND "${CMAKE_NM}" --defined-only -g "${import_library}"
      OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    # A function has its call stub ("T name") beside its import slot ("I __imp_name"); data,
    # which cannot be delay-loaded, has only the slot.
    string(REGEX MATCHALL "[^\n]* T [A-Za-z0-9_]+" stubs "${symbols}")
    set(exports)
    foreach(stub IN LISTS stubs)
      string(REGEX REPLACE ".* T " "" function "${stub}")
      if(symbols MATCHES "I __imp_${function}\n")
        list(APPEND exports "${function}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES exports)
    if(NOT exports)
      message(FATAL_ERROR "${import_library} names no functions to delay-load")
    endif()
    list(JOIN exports "\n" lines)
    file(WRITE "${def}" "LIBRARY ${name}.dll\nEXPORTS\n${lines}\n")
    # Run in the folder: dlltool names the library's symbols after the output path it is given.
    execute_process(COMMAND "${CMAKE_DLLTOOL}" --input-def "${name}.def" --dllname "${name}.dll"
      --output-delaylib "lib${name}-delay.a" WORKING_DIRECTORY "${folder}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(${out} "${library}" PARENT_SCOPE)
endfunction()
