# What a host builds against: the library, its headers, a CMake package and a pkg-config file.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS chroma_eq EXPORT chroma_eq INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/chroma_eq TYPE INCLUDE)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/chroma_eq)
install(EXPORT chroma_eq NAMESPACE chroma_eq:: FILE chroma_eqConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(chroma_eqConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/chroma_eqConfigVersion.cmake DESTINATION ${package_dir})

# The file finds its folders from where it lies, so that `cmake --install --prefix` holds for it too.
file(RELATIVE_PATH include_from_lib ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/chroma_eq.pc.in chroma_eq.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/chroma_eq.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
