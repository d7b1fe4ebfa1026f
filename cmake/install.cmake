# Install rules: the shared library, its header, the tool and a CMake package.
include(CMakePackageConfigHelpers)

install(TARGETS paramtrans EXPORT paramtransTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/paramtrans/paramtrans.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/paramtrans)
if(TARGET paramtrans_tool)
  # The installed tool finds the library relative to itself, so a prefix works
  # wherever it is installed or moved to, without LD_LIBRARY_PATH.
  file(RELATIVE_PATH PARAMTRANS_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  if(APPLE)
    set_target_properties(paramtrans_tool PROPERTIES INSTALL_RPATH "@loader_path/${PARAMTRANS_BIN_TO_LIB}")
  elseif(UNIX)
    set_target_properties(paramtrans_tool PROPERTIES INSTALL_RPATH "$ORIGIN/${PARAMTRANS_BIN_TO_LIB}")
  endif()
  install(TARGETS paramtrans_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(PARAMTRANS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/paramtrans)
install(EXPORT paramtransTargets NAMESPACE paramtrans:: DESTINATION ${PARAMTRANS_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/paramtransConfig.cmake.in
  ${PROJECT_BINARY_DIR}/paramtransConfig.cmake INSTALL_DESTINATION ${PARAMTRANS_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/paramtransConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/paramtransConfig.cmake ${PROJECT_BINARY_DIR}/paramtransConfigVersion.cmake
  DESTINATION ${PARAMTRANS_CMAKE_DIR})
