cmake_minimum_required(VERSION 3.25)
# The SDK check, run by ctest as a cmake script:
#   1. install the build tree into a fresh prefix (cmake --install);
#   2. check the layout: bin/ the DLLs, lib/ their import libraries, include/ the headers, and
#      that the shipped DLLs import nothing but each other and the system's DLLs (imagesavew.dll,
#      the C interface, only the system's); every function imagesavew.dll imports is listed in
#      IMAGESAVEW_IMPORTS with the first version of Windows that has it, none after Windows 7;
#   3. compile and link SdkHost.cpp with the toolchain compiler against that prefix alone;
#   4. run it under the Wine runner beside the shipped DLLs;
#   5. the same host as a CMake project (CMAKE_HOST_DIR) that finds the SDK with find_package alone,
#      configured with a toolchain file of its own, built, and run from its build folder, where the
#      package's helper has copied the DLLs;
#   6. compile SdkHostC.c as C99 with the toolchain's C compiler against include/ and
#      lib/libimagesavew.dll.a alone and run it beside imagesavew.dll: it opens the dialog and
#      cancels it;
#   7. build the bindings' sample hosts from the installed bindings/ (Free Pascal in both builds,
#      Rust in the 64-bit one) and run them beside imagesavew.dll: each cancels, then saves, and
#      compares every field;
#   8. with clang and lld-link: compile SdkHostW.c (C, no run-time) for the MSVC-style target and
#      link it with lld-link against lib/imagesavew.lib (and the platform's import libraries),
#      run it beside imagesavew.dll: the import library other linkers read, the undecorated
#      export, and the dialog cancelled and saved.
# Variables: BUILD_DIR PREFIX WORK_DIR CXX OBJDUMP HOST_SOURCE CMAKE_HOST_DIR WINE_RUN
#            CC HOSTC_SOURCE BITS BINDING_TOOLS FPC FPC_UNITS [RUSTC] MINGW_ROOT
#            [IMAGESAVEW_IMPORTS HOSTW_SOURCE CLANG LLD_LINK]
foreach(var BUILD_DIR PREFIX WORK_DIR CXX HOST_SOURCE CMAKE_HOST_DIR WINE_RUN CC HOSTC_SOURCE
            BITS BINDING_TOOLS FPC FPC_UNITS MINGW_ROOT)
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
  lib/cmake/ImageSave/ImageSaveConfig.cmake lib/cmake/ImageSave/ImageSaveConfigVersion.cmake
  include/ImageSaveExt.h include/afxwin.h include/afxdlgs.h include/afxcmn.h include/afxext.h include/orvane.h
  include/imagesavew.h
  bindings/pascal/ImageSaveW.pas bindings/pascal/host.pas bindings/pascal/README.md)
if(BITS EQUAL 64)
  list(APPEND expected bindings/rust/imagesavew.rs bindings/rust/host.rs bindings/rust/README.md)
endif()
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

# Every function imagesavew.dll imports, with the first version of Windows that has it (the list
# IMAGESAVEW_IMPORTS, ImageSaveWImports.txt): none unlisted, none after Windows 7, the oldest
# platform the DLL is meant for.
if(OBJDUMP AND IMAGESAVEW_IMPORTS)
  set(meant 6.1)
  file(STRINGS ${IMAGESAVEW_IMPORTS} rows REGEX "^[^#]")
  set(known)
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^([^ ]+) +([^ ]+) +([0-9.]+)" ok "${row}")
    if(NOT ok)
      message(FATAL_ERROR "${IMAGESAVEW_IMPORTS}: not a row of DLL, function and version: ${row}")
    endif()
    string(TOLOWER "${CMAKE_MATCH_1}" row_dll)
    set(version_${row_dll}_${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
    list(APPEND known ${row_dll}:${CMAKE_MATCH_2})
  endforeach()
  execute_process(COMMAND ${OBJDUMP} -p ${PREFIX}/bin/imagesavew.dll OUTPUT_VARIABLE dump)
  string(REPLACE "\n" ";" lines "${dump}")
  set(dll)
  set(unlisted)
  set(too_new)
  set(latest 0)
  set(latest_functions)
  set(count 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "DLL Name: ([^ \t\r]+)")
      string(TOLOWER "${CMAKE_MATCH_1}" dll)
    elseif(dll AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +([A-Za-z_][A-Za-z0-9_@]*)")
      set(function ${CMAKE_MATCH_1})
      math(EXPR count "${count} + 1")
      if(NOT DEFINED version_${dll}_${function})
        list(APPEND unlisted "${dll} ${function}")
        continue()
      endif()
      set(version ${version_${dll}_${function}})
      if(version VERSION_GREATER meant)
        list(APPEND too_new "${dll} ${function} (${version})")
      endif()
      if(version VERSION_GREATER latest)
        set(latest ${version})
        set(latest_functions ${function})
      elseif(version VERSION_EQUAL latest)
        list(APPEND latest_functions ${function})
      endif()
    endif()
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "no imports of imagesavew.dll read from ${OBJDUMP} -p")
  endif()
  if(unlisted)
    string(REPLACE ";" "\n  " unlisted "${unlisted}")
    message(FATAL_ERROR "imagesavew.dll imports functions that ${IMAGESAVEW_IMPORTS} does not list "
                        "(add each with the first version of Windows that has it):\n  ${unlisted}")
  endif()
  if(too_new)
    string(REPLACE ";" "\n  " too_new "${too_new}")
    message(FATAL_ERROR "imagesavew.dll imports functions that Windows ${meant} does not have:\n  ${too_new}")
  endif()
  string(REPLACE ";" ", " latest_functions "${latest_functions}")
  message(STATUS "imagesavew.dll imports ${count} functions, all listed with their first version; "
                 "the latest is ${latest} (${latest_functions}), none after ${meant}")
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
# The hosts run in the build tree's prefix (the CMake host's folder has a CMakeCache.txt of its own).
function(run_host exe what)
  get_filename_component(dir ${exe} DIRECTORY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${BUILD_DIR}/wineprefix ${WINE_RUN} ${exe}
    WORKING_DIRECTORY ${dir}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "${what} output:\n${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${what} built from the installed tree failed under Wine (exit code ${rc})")
  endif()
endfunction()
run_host(${host_exe} "command-line host")

# The CMake host: its sources copied beside each other, a toolchain file that names the compilers
# and links the run-time libraries statically, and the installed tree as the only prefix.
set(cmake_src ${WORK_DIR}/cmake-host)
set(cmake_build ${WORK_DIR}/cmake-host-build)
file(COPY ${CMAKE_HOST_DIR}/CMakeLists.txt DESTINATION ${cmake_src})
configure_file(${HOST_SOURCE} ${cmake_src}/host.cpp COPYONLY)
file(WRITE ${WORK_DIR}/toolchain.cmake "set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_CXX_COMPILER ${CXX})
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${cmake_src} -B ${cmake_build} -G "Unix Makefiles"
          -DCMAKE_TOOLCHAIN_FILE=${WORK_DIR}/toolchain.cmake -DCMAKE_PREFIX_PATH=${PREFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the CMake host does not configure against the installed tree:\n${out}${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${cmake_build}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the CMake host does not build against the installed tree:\n${out}${err}")
endif()
foreach(dll IN LISTS shipped_dlls ITEMS imagesavew.dll)
  if(NOT EXISTS ${cmake_build}/${dll})
    message(FATAL_ERROR "the package's helper did not copy ${dll} beside the CMake host")
  endif()
endforeach()
run_host(${cmake_build}/sdk-cmake-host.exe "CMake host")

# The C host of imagesavew.dll, C99 with the toolchain's C compiler, against the installed tree
# alone; it shows the dialog and cancels it.
set(hostc_dir ${WORK_DIR}/hostc)
file(MAKE_DIRECTORY ${hostc_dir})
configure_file(${HOSTC_SOURCE} ${hostc_dir}/host.c COPYONLY)
# The timer that presses the dialog's buttons, shared by the C hosts.
get_filename_component(host_sources ${HOSTC_SOURCE} DIRECTORY)
configure_file(${host_sources}/SdkHostPress.h ${hostc_dir}/SdkHostPress.h COPYONLY)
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

# The bindings' sample hosts, built from the installed bindings/ alone (and Free Pascal's Windows
# units of the build tree): each opens the dialog, cancels it, opens it again and saves.
include(${BINDING_TOOLS})
file(COPY ${PREFIX}/bin/imagesavew.dll DESTINATION ${WORK_DIR}/pascal)
imagesave_build_pascal("the Pascal host" ${FPC} ${BITS} ${PREFIX}/bindings/pascal/host.pas
  ${WORK_DIR}/pascal/host-pascal.exe ${FPC_UNITS} ${PREFIX}/bindings/pascal ${WORK_DIR}/pascal)
run_host(${WORK_DIR}/pascal/host-pascal.exe "Pascal host")
if(BITS EQUAL 64)
  file(COPY ${PREFIX}/bin/imagesavew.dll DESTINATION ${WORK_DIR}/rust)
  imagesave_build_rust("the Rust host" ${RUSTC} ${PREFIX}/bindings/rust/host.rs ${WORK_DIR}/rust/host-rust.exe
    ${PREFIX}/lib ${WORK_DIR}/rust)
  run_host(${WORK_DIR}/rust/host-rust.exe "Rust host")
endif()

# The C host of imagesavew.dll as an MSVC-style toolchain builds it: clang for the
# *-pc-windows-msvc target, lld-link against lib/imagesavew.lib and the platform's import
# libraries (mingw-w64's, which lld-link reads; on 32-bit they carry no safe exception handler
# table, hence /safeseh:no), no C run-time.
if(NOT CLANG OR NOT LLD_LINK OR NOT HOSTW_SOURCE)
  message(STATUS "clang or lld-link not found: imagesavew.lib is not linked by lld-link here")
  return()
endif()
set(hostw_dir ${WORK_DIR}/hostw)
file(MAKE_DIRECTORY ${hostw_dir})
configure_file(${HOSTW_SOURCE} ${hostw_dir}/host.c COPYONLY)
configure_file(${host_sources}/SdkHostPress.h ${hostw_dir}/SdkHostPress.h COPYONLY)
imagesave_msvc_flags(${BITS} ${MINGW_ROOT}/include msvc_flags)
execute_process(
  COMMAND ${CLANG} ${msvc_flags} -std=c99 -O1 -Wall -Wextra -Werror -I${PREFIX}/include -c host.c -o host.obj
  WORKING_DIRECTORY ${hostw_dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the MSVC-style C host does not compile against the installed header:\n${out}${err}")
endif()
set(safeseh)
if(BITS EQUAL 32)
  set(safeseh /safeseh:no)
endif()
execute_process(
  COMMAND ${LLD_LINK} /nologo /entry:start /subsystem:console /nodefaultlib ${safeseh} host.obj
          ${PREFIX}/lib/imagesavew.lib ${MINGW_ROOT}/lib/libkernel32.a ${MINGW_ROOT}/lib/libuser32.a
          ${MINGW_ROOT}/lib/libole32.a /out:hostw.exe
  WORKING_DIRECTORY ${hostw_dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lld-link does not link the C host against imagesavew.lib:\n${out}${err}")
endif()
file(COPY ${PREFIX}/bin/imagesavew.dll DESTINATION ${hostw_dir})
run_host(${hostw_dir}/hostw.exe "MSVC-style C host")
