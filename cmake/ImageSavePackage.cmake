# The CMake package of the installed tree: lib/cmake/ImageSave/ImageSaveConfig.cmake with its
# version file, so that a host's build says
#   find_package(ImageSave 1.0 CONFIG REQUIRED)
#   target_link_libraries(host PRIVATE ImageSave::imagesave)     # or ImageSave::imagesavew
#   imagesave_copy_runtime_dlls(host)                            # the DLLs beside host.exe
# The libraries the package names are the shipped ones of this build (imagesavew once it is built).
include(CMakePackageConfigHelpers)

set(IMAGESAVE_PACKAGE_LIBRARIES afxlite orvane imagesave)
if(TARGET imagesavew)
  list(APPEND IMAGESAVE_PACKAGE_LIBRARIES imagesavew)
endif()
set(package_dir ${CMAKE_BINARY_DIR}/package)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ImageSaveConfig.cmake.in ${package_dir}/ImageSaveConfig.cmake @ONLY)
# Same major version; the pointer size is checked too, so a 64-bit host never takes the 32-bit SDK.
write_basic_package_version_file(${package_dir}/ImageSaveConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${package_dir}/ImageSaveConfig.cmake ${package_dir}/ImageSaveConfigVersion.cmake
  DESTINATION lib/cmake/ImageSave)
