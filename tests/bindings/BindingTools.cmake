# How the bindings' programs are built, for the layout tests (LayoutTest.cmake) and the SDK check
# (tests/sdk/SdkCheck.cmake): each function compiles one program in WORK_DIR and fails with the
# compiler's words.

function(_imagesave_binding_run what work_dir)
  execute_process(COMMAND ${ARGN}
    WORKING_DIRECTORY ${work_dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${what} does not build:\n${command}\n${out}${err}")
  endif()
endfunction()

# Rust, 64-bit: Debian's rustc with its Windows standard library (x86_64-pc-windows-gnu), the
# import libraries taken from LIB_DIR (-L native=), warnings as errors.
function(imagesave_build_rust what rustc source exe lib_dir work_dir)
  _imagesave_binding_run("${what}" ${work_dir}
    ${rustc} --edition 2021 --target x86_64-pc-windows-gnu -C opt-level=1 -C debuginfo=0 -D warnings
    -L native=${lib_dir} ${source} -o ${exe})
endfunction()

# Free Pascal for win32 (ppc386) or win64 (ppcx64): no configuration file, the Windows units of
# UNITS_DIR (built once per build tree, FpcUnits.cmake) and the folders of UNIT_DIRS, compiled
# units kept in WORK_DIR, warnings as errors.
function(imagesave_build_pascal what fpc bits source exe units_dir unit_dirs work_dir)
  if(bits EQUAL 32)
    set(target -Twin32 -Pi386)
  else()
    set(target -Twin64 -Px86_64)
  endif()
  set(search)
  foreach(dir IN LISTS unit_dirs)
    list(APPEND search -Fu${dir})
  endforeach()
  get_filename_component(exe_dir ${exe} DIRECTORY)
  get_filename_component(exe_name ${exe} NAME)
  _imagesave_binding_run("${what}" ${work_dir}
    ${fpc} -n ${target} -Fu${units_dir} ${search} -FU${work_dir} -FE${exe_dir} -o${exe_name} -vew -Sew ${source})
endfunction()

# The clang flags for an MSVC-style target against the mingw-w64 platform headers.
function(imagesave_msvc_flags bits mingw_include var)
  if(bits EQUAL 32)
    set(flags --target=i686-pc-windows-msvc -D_X86_)
  else()
    set(flags --target=x86_64-pc-windows-msvc)
  endif()
  list(APPEND flags -fno-ms-compatibility -isystem ${mingw_include})
  set(${var} ${flags} PARENT_SCOPE)
endfunction()
