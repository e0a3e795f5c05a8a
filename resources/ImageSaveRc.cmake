# Resource compilation for imagesave.dll and its satellites.
#
# GNU windres writes the class names of custom controls in capitals ("BEVEL"); the templates need
# "Bevel" and "msctls_trackbar32" as written. So a .rc goes through three steps:
#   1. the cross C compiler's preprocessor (RC_INVOKED, the mingw-w64 headers),
#   2. llvm-rc, which keeps class names as written, to a .res file (its input after "--", since
#      it reads an absolute path such as /check/... as its /C option),
#   3. windres, which only converts that .res to a COFF object for the linker.
include_guard(GLOBAL)

find_program(IMAGESAVE_LLVM_RC NAMES llvm-rc llvm-rc-16 llvm-rc-15 llvm-rc-14 REQUIRED
  DOC "llvm-rc, the resource compiler of the templates")
if(NOT CMAKE_RC_COMPILER)
  find_program(CMAKE_RC_COMPILER NAMES ${IMAGESAVE_TRIPLET}-windres windres REQUIRED)
endif()

# imagesave_compile_rc(OUT_VAR RC_FILE [INCLUDES dir...] [DEPENDS file...])
# Sets OUT_VAR to the object file made from RC_FILE, to be added to a target's sources. Files
# that the .rc names (a manifest) are found beside it and listed in DEPENDS.
function(imagesave_compile_rc out_var rc_file)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEPENDS" ${ARGN})
  get_filename_component(rc_abs ${rc_file} ABSOLUTE)
  get_filename_component(rc_name ${rc_file} NAME_WE)
  get_filename_component(rc_dir ${rc_abs} DIRECTORY)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${rc_name})
  set(inc_args -I${rc_dir})
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND inc_args -I${dir})
  endforeach()
  add_custom_command(
    OUTPUT ${base}.rc.obj
    COMMAND ${CMAKE_C_COMPILER} -E -x c -DRC_INVOKED ${inc_args} -MD -MF ${base}.rc.d -MT ${base}.rc.obj
            ${rc_abs} -o ${base}.rc.i
    COMMAND ${IMAGESAVE_LLVM_RC} /no-preprocess /C 65001 /I ${rc_dir} /FO ${base}.res -- ${base}.rc.i
    COMMAND ${CMAKE_RC_COMPILER} -J res -O coff -i ${base}.res -o ${base}.rc.obj
    MAIN_DEPENDENCY ${rc_abs}
    DEPENDS ${ARG_DEPENDS}
    DEPFILE ${base}.rc.d
    COMMENT "Compiling resources ${rc_file}"
    VERBATIM)
  set_source_files_properties(${base}.rc.obj PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  set(${out_var} ${base}.rc.obj PARENT_SCOPE)
endfunction()
