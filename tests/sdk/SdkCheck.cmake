cmake_minimum_required(VERSION 3.25)
# The SDK check, run by ctest as a cmake script:
#   1. install the build tree into a fresh prefix (cmake --install);
#   2. check the layout: bin/ the DLLs, lib/ their import libraries, include/ the headers, and
#      that the shipped DLLs import nothing but each other and the system's DLLs (imagesavew.dll,
#      the C interface, only the system's);
#   3. compile and link SdkHost.cpp with the toolchain compiler against that prefix alone;
#   4. run it under the Wine runner beside the shipped DLLs;
#   5. compile SdkHostC.c as C99 with the toolchain's C compiler against include/ and
#      lib/libimagesavew.dll.a alone and run it beside imagesavew.dll: it opens the dialog and
#      cancels it;
#   6. with clang and lld-link: compile SdkHostW.c (C, no run-time) and link it with lld-link
#      against lib/imagesavew.lib alone (and a kernel32.lib made here), run it beside
#      imagesavew.dll: the import library other linkers read, and the undecorated export.
# Variables: BUILD_DIR PREFIX WORK_DIR CXX OBJDUMP HOST_SOURCE WINE_RUN
#            CC HOSTC_SOURCE [HOSTW_SOURCE CLANG CLANG_TARGET LLD_LINK LLVM_DLLTOOL MACHINE]
foreach(var BUILD_DIR PREFIX WORK_DIR CXX HOST_SOURCE WINE_RUN CC HOSTC_SOURCE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "SdkCheck: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX} ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

set(shipped_dlls imagesave.dll afxlite.dll orvane.dll)
set(expected
  bin/imagesave.dll bin/afxlite.dll bin/orvane.dll bin/imagesavew.dll
  lib/libimagesave.dll.a lib/libafxlite.dll.a lib/liborvane.dll.a
  lib/libimagesavew.dll.a lib/imagesavew.lib
  include/ImageSaveExt.h include/afxwin.h include/afxdlgs.h include/afxcmn.h include/afxext.h include/orvane.h
  include/imagesavew.h)
set(missing)
foreach(f IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${f})
    list(APPEND missing ${f})
  endif()
endforeach()
if(missing)
  file(GLOB_RECURSE present RELATIVE ${PREFIX} ${PREFIX}/*)
  message(FATAL_ERROR "the installed tree lacks: ${missing}\nit holds: ${present}")
endif()
message(STATUS "installed tree: ${expected}")

# What the shipped DLLs import: only one another and DLLs that every Windows has.
if(OBJDUMP)
  set(system_dlls kernel32.dll user32.dll gdi32.dll comdlg32.dll comctl32.dll advapi32.dll shell32.dll
                  ole32.dll oleaut32.dll msvcrt.dll ntdll.dll version.dll shlwapi.dll)
  file(GLOB bin_dlls ${PREFIX}/bin/*.dll)
  foreach(dll IN LISTS bin_dlls)
    execute_process(COMMAND ${OBJDUMP} -p ${dll} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${OBJDUMP} -p ${dll} failed")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
    get_filename_component(dll_name ${dll} NAME)
    # imagesavew.dll serves any host: it needs nothing of the SDK, only the system.
    set(allowed ${shipped_dlls})
    if(dll_name STREQUAL "imagesavew.dll")
      set(allowed)
    endif()
    foreach(line IN LISTS imports)
      string(REPLACE "DLL Name: " "" name "${line}")
      string(TOLOWER "${name}" name)
      string(STRIP "${name}" name)
      if(NOT name IN_LIST allowed AND NOT name IN_LIST system_dlls AND NOT name MATCHES "^api-ms-win-")
        message(FATAL_ERROR "${dll_name} needs ${name}, which is neither a system DLL nor one it may import")
      endif()
    endforeach()
  endforeach()
endif()

# The host is compiled from a copy in the work folder, so that no folder of the source tree is
# searched, with the SDK's include and lib folders as the only project paths. With -static (the
# run-time libraries linked in) the linker takes only static archives for -lNAME, so the import
# libraries are named by their file names.
configure_file(${HOST_SOURCE} ${WORK_DIR}/host.cpp COPYONLY)
set(host_exe ${WORK_DIR}/sdk-host.exe)
execute_process(
  COMMAND ${CXX} -std=c++17 -Wall -Wextra -Werror
          -I${PREFIX}/include host.cpp -o ${host_exe}
          -L${PREFIX}/lib -l:libimagesave.dll.a -l:libafxlite.dll.a -l:liborvane.dll.a -static
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the host does not build against the installed tree:\n${out}${err}")
endif()

foreach(dll IN LISTS shipped_dlls)
  file(COPY ${PREFIX}/bin/${dll} DESTINATION ${WORK_DIR})
endforeach()
execute_process(COMMAND ${WINE_RUN} ${host_exe}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "host output:\n${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the host built from the installed tree failed under Wine (exit code ${rc})")
endif()

# The C host of imagesavew.dll, C99 with the toolchain's C compiler, against the installed tree
# alone; it shows the dialog and cancels it.
set(hostc_dir ${WORK_DIR}/hostc)
file(MAKE_DIRECTORY ${hostc_dir})
configure_file(${HOSTC_SOURCE} ${hostc_dir}/host.c COPYONLY)
execute_process(
  COMMAND ${CC} -std=c99 -pedantic -Wall -Wextra -Werror
          -I${PREFIX}/include host.c -o host-c.exe
          -L${PREFIX}/lib -l:libimagesavew.dll.a -static
  WORKING_DIRECTORY ${hostc_dir}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the C host does not build against the installed tree:\n${out}${err}")
endif()
file(COPY ${PREFIX}/bin/imagesavew.dll DESTINATION ${hostc_dir})
execute_process(COMMAND ${WINE_RUN} ${hostc_dir}/host-c.exe
  WORKING_DIRECTORY ${hostc_dir}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "C host output:\n${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the C host built from the installed tree failed under Wine (exit code ${rc})")
endif()

# The C host of imagesavew.dll, linked by an MSVC-style linker against imagesavew.lib.
if(NOT CLANG OR NOT LLD_LINK OR NOT LLVM_DLLTOOL OR NOT HOSTW_SOURCE)
  message(STATUS "clang or lld-link not found: imagesavew.lib is not linked by lld-link here")
  return()
endif()
set(hostw_dir ${WORK_DIR}/hostw)
file(MAKE_DIRECTORY ${hostw_dir})
configure_file(${HOSTW_SOURCE} ${hostw_dir}/host.c COPYONLY)
# The one function of kernel32 the host calls (its 32-bit symbol decorated, imported undecorated).
if(MACHINE STREQUAL "i386")
  set(exit_process "ExitProcess@4")
else()
  set(exit_process "ExitProcess")
endif()
file(WRITE ${hostw_dir}/kernel32.def "LIBRARY kernel32.dll\nEXPORTS\n    ${exit_process}\n")
execute_process(
  COMMAND ${LLVM_DLLTOOL} -m ${MACHINE} -d kernel32.def -l kernel32.lib -k
  WORKING_DIRECTORY ${hostw_dir} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "llvm-dlltool for kernel32.lib failed:\n${err}")
endif()
execute_process(
  COMMAND ${CLANG} --target=${CLANG_TARGET} -std=c99 -O1 -Wall -Wextra -Werror
          -I${PREFIX}/include -c host.c -o host.obj
  WORKING_DIRECTORY ${hostw_dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the C host does not compile against the installed header:\n${out}${err}")
endif()
execute_process(
  COMMAND ${LLD_LINK} /nologo /entry:start /subsystem:console /nodefaultlib host.obj
          ${PREFIX}/lib/imagesavew.lib kernel32.lib /out:hostw.exe
  WORKING_DIRECTORY ${hostw_dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lld-link does not link the C host against imagesavew.lib:\n${out}${err}")
endif()
file(COPY ${PREFIX}/bin/imagesavew.dll DESTINATION ${hostw_dir})
execute_process(COMMAND ${WINE_RUN} ${hostw_dir}/hostw.exe
  WORKING_DIRECTORY ${hostw_dir}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the C host linked by lld-link failed under Wine (exit code ${rc}):\n${out}${err}")
endif()
message(STATUS "the C host linked by lld-link against imagesavew.lib ran")
