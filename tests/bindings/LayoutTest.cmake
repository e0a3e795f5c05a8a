cmake_minimum_required(VERSION 3.25)
# The layout tests, run by ctest as a cmake script. First the C compiler of the build (CC) gives
# the table of imagesavew.h (cmake/ImageSaveLayout.cmake); then CHECK says what must equal it:
#   rust, pascal  the binding's own table, printed by a program generated from the header, built
#                 with the language's compiler and run under Wine;
#   msvc          the table of clang for the MSVC-style target of the same pointer size;
#   doc           the layout table of docs/bindings.md, this build's columns.
# Variables: CHECK HEADER CC BITS WORK_DIR LAYOUT_SCRIPT and, by CHECK: BINDING RUSTC LIB_DIR
#            WINE_RUN (rust); BINDING FPC FPC_UNITS WINE_RUN (pascal); CLANG MINGW_INCLUDE (msvc);
#            DOC (doc)
foreach(var CHECK HEADER CC BITS WORK_DIR LAYOUT_SCRIPT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "LayoutTest: ${var} is not set")
  endif()
endforeach()
include(${LAYOUT_SCRIPT})
include(${CMAKE_CURRENT_LIST_DIR}/BindingTools.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(c_table ${WORK_DIR}/c.txt)
imagesave_layout_table(${HEADER} ${CC} "" ${WORK_DIR}/c ${c_table})

# Runs EXE under Wine and keeps what it prints as the table TABLE.
function(run_printer exe table)
  execute_process(COMMAND ${WINE_RUN} ${exe}
    WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc OUTPUT_FILE ${table} ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(READ ${table} out)
    message(FATAL_ERROR "${exe} failed under Wine (exit code ${rc}):\n${out}${err}")
  endif()
endfunction()

macro(compare what table)
  file(READ ${table} printed)
  message(STATUS "${what}:\n${printed}")
  imagesave_layout_compare(${c_table} ${table} "${what}")
endmacro()

if(CHECK STREQUAL "rust")
  imagesave_layout_printer(${HEADER} rust ${BINDING} ${WORK_DIR}/layout.rs)
  imagesave_build_rust("the Rust binding's layout program" ${RUSTC} layout.rs layout-rust.exe ${LIB_DIR} ${WORK_DIR})
  run_printer(${WORK_DIR}/layout-rust.exe ${WORK_DIR}/rust.txt)
  compare("the Rust binding" ${WORK_DIR}/rust.txt)
elseif(CHECK STREQUAL "pascal")
  imagesave_layout_printer(${HEADER} pascal ${BINDING} ${WORK_DIR}/layout.pas)
  get_filename_component(binding_dir ${BINDING} DIRECTORY)
  imagesave_build_pascal("the Pascal unit's layout program" ${FPC} ${BITS} layout.pas ${WORK_DIR}/layout-pascal.exe
    ${FPC_UNITS} ${binding_dir} ${WORK_DIR})
  run_printer(${WORK_DIR}/layout-pascal.exe ${WORK_DIR}/pascal.txt)
  compare("the Pascal unit" ${WORK_DIR}/pascal.txt)
elseif(CHECK STREQUAL "msvc")
  imagesave_msvc_flags(${BITS} ${MINGW_INCLUDE} flags)
  imagesave_layout_table(${HEADER} ${CLANG} "${flags}" ${WORK_DIR}/msvc ${WORK_DIR}/msvc.txt)
  compare("clang for the MSVC-style target" ${WORK_DIR}/msvc.txt)
elseif(CHECK STREQUAL "doc")
  imagesave_layout_doc_check(${HEADER} ${c_table} ${BITS} ${DOC})
else()
  message(FATAL_ERROR "LayoutTest: CHECK must be rust, pascal, msvc or doc")
endif()
