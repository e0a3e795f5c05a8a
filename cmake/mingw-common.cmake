# Shared part of the mingw-w64 toolchain files. IMAGESAVE_TRIPLET is set by the caller.
set(CMAKE_C_COMPILER   ${IMAGESAVE_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${IMAGESAVE_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${IMAGESAVE_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${IMAGESAVE_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C and C++ runtimes are linked statically, so the DLLs load in a bare Wine prefix.
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
# Windows programs of the build run under Wine through the project's runner.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
