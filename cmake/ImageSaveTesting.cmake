# Test helpers shared by every test folder.

# GoogleTest targets GTest::gtest and GTest::gtest_main in every configuration.
macro(imagesave_setup_gtest)
  if(WIN32)
    set(IMAGESAVE_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest sources for the cross builds")
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${IMAGESAVE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/_gtest EXCLUDE_FROM_ALL SYSTEM)
    if(NOT TARGET GTest::gtest)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  else()
    find_package(GTest REQUIRED)
  endif()
endmacro()

# imagesave_add_gtest(TARGET SOURCES src... [LIBS lib...])
# A GoogleTest program with gtest_main. Natively it is registered with ctest at once;
# cross builds register it with imagesave_add_wine_test.
function(imagesave_add_gtest target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(NOT WIN32)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES LABELS native)
  endif()
endfunction()

# imagesave_add_wine_test(TARGET [STYLES default win95 nt351 ...] [TIMEOUT seconds] [LABELS ...] [ARGS ...]
#                         [SUFFIX -name] [ENV NAME=value ...] [SHARDS n] [MANIFEST file])
# Registers a cross-built test program with ctest, run under scripts/wine-run. Each style
# but "default" is a copy named TARGET-<style>.exe, for which the runner sets that
# Windows version (win95: explorer style as on Windows 95; nt40: explorer style as on Windows NT 4.0;
# nt351: the old style).
# SUFFIX names further entries of the same program (TARGET[-style]SUFFIX), e.g. with a
# --gtest_filter in ARGS; ENV adds to the program's environment (e.g. the locale that gives
# it a double-byte code page). SHARDS n registers n entries (NAME-1of<n> ...), each running
# one shard of the program's tests (GoogleTest's own sharding). MANIFEST (with SUFFIX) runs
# copies named TARGET<SUFFIX>[-style].exe with the application manifest beside them
# (<copy>.exe.manifest, which the platform takes for a program without one of its own), e.g. the
# one that makes UTF-8 the active code page.
# Every run is alone: its own display and Wine server, in a private copy of the build tree's
# prefix (WINE_RUN_PRIVATE), so that entries run side by side under ctest -j.
function(imagesave_add_wine_test target)
  cmake_parse_arguments(ARG "" "TIMEOUT;SUFFIX;SHARDS;MANIFEST" "STYLES;LABELS;ARGS;ENV" ${ARGN})
  if(ARG_MANIFEST AND NOT ARG_SUFFIX)
    message(FATAL_ERROR "imagesave_add_wine_test: MANIFEST needs a SUFFIX for the copies")
  endif()
  if(NOT ARG_STYLES)
    set(ARG_STYLES default)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  # The runner's own bound ends a hung program a little before ctest would.
  math(EXPR runner_timeout "${ARG_TIMEOUT} - 10")
  math(EXPR last_shard "${ARG_SHARDS} - 1")
  foreach(style IN LISTS ARG_STYLES)
    if(ARG_MANIFEST)
      # A copy with the manifest beside it; the style, when there is one, last in its name.
      set(name ${target}${ARG_SUFFIX})
      set(copy ${target}${ARG_SUFFIX})
      if(NOT style STREQUAL "default")
        set(name ${target}-${style}${ARG_SUFFIX})
        set(copy ${copy}-${style})
      endif()
      set(exe $<TARGET_FILE_DIR:${target}>/${copy}.exe)
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${exe}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ARG_MANIFEST} ${exe}.manifest
        VERBATIM)
    elseif(style STREQUAL "default")
      set(name ${target}${ARG_SUFFIX})
      set(exe $<TARGET_FILE:${target}>)
    else()
      set(name ${target}-${style}${ARG_SUFFIX})
      set(exe $<TARGET_FILE_DIR:${target}>/${target}-${style}.exe)
      # One copy per style, however many entries run it.
      get_property(copied GLOBAL PROPERTY imagesave_style_copy_${target}_${style})
      if(NOT copied)
        add_custom_command(TARGET ${target} POST_BUILD
          COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${exe}
          VERBATIM)
        set_property(GLOBAL PROPERTY imagesave_style_copy_${target}_${style} TRUE)
      endif()
    endif()
    foreach(shard RANGE ${last_shard})
      set(entry ${name})
      set(shard_env "")
      if(ARG_SHARDS GREATER 1)
        math(EXPR number "${shard} + 1")
        set(entry ${name}-${number}of${ARG_SHARDS})
        set(shard_env "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
      endif()
      add_test(NAME ${entry}
        COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-run ${exe} --gtest_brief=1 ${ARG_ARGS})
      set_tests_properties(${entry} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "WINE_RUN_PRIVATE=1;WINE_RUN_TIMEOUT=${runner_timeout};${shard_env};${ARG_ENV}"
        LABELS "wine;${ARG_LABELS}")
    endforeach()
  endforeach()
endfunction()
