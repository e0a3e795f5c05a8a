# Every source file of the project belongs to a target's explicit source list. A .cpp or .h that
# lies in a source folder but is listed nowhere (say, added on one branch and merged next to a list
# that never heard of it) stops the configure, instead of being left out without a word.

# imagesave_list_sources(FILE...)
# Files compiled outside a target (the fuzz targets' own compiler, the SDK check's host), so that
# the check below counts them as listed. Relative paths are taken from the calling folder.
function(imagesave_list_sources)
  foreach(file IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    set_property(GLOBAL APPEND PROPERTY IMAGESAVE_LISTED_SOURCES ${file})
  endforeach()
endfunction()

# The source files of every target in folder `dir` and below it, appended to out_var.
function(_imagesave_target_sources dir out_var)
  set(found ${${out_var}})
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(base ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${base} NORMALIZE)
      list(APPEND found ${source})
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _imagesave_target_sources(${subdir} found)
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# imagesave_check_sources(FOLDERS folder... [EXCEPT folder...])
# Fails the configure when a .cpp or .h in one of FOLDERS (and below, except below the EXCEPT
# folders, which only the other configuration builds) is in no target's source list. Called at the
# end of the top level, once every target exists; the folders are globbed again at each build, so a
# file that appears later makes the next build configure again and fail the same way.
function(imagesave_check_sources)
  cmake_parse_arguments(ARG "" "" "FOLDERS;EXCEPT" ${ARGN})
  set(patterns)
  foreach(folder IN LISTS ARG_FOLDERS)
    list(APPEND patterns ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  endforeach()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${patterns})

  set(listed)
  _imagesave_target_sources(${PROJECT_SOURCE_DIR} listed)
  get_property(outside GLOBAL PROPERTY IMAGESAVE_LISTED_SOURCES)
  list(APPEND listed ${outside})

  set(missing)
  foreach(file IN LISTS files)
    cmake_path(NORMAL_PATH file)
    set(skip FALSE)
    foreach(folder IN LISTS ARG_EXCEPT)
      string(FIND "${file}" "${PROJECT_SOURCE_DIR}/${folder}/" at)
      if(at EQUAL 0)
        set(skip TRUE)
      endif()
    endforeach()
    if(NOT skip AND NOT file IN_LIST listed)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
      list(APPEND missing ${relative})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " missing_text)
    message(FATAL_ERROR
      "These source files are in no target's source list:\n  ${missing_text}\n"
      "Add each to the list of the target that builds it (a file compiled outside a target: "
      "imagesave_list_sources() in its folder's CMakeLists.txt).")
  endif()
endfunction()
