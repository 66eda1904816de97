# What `cmake --install` puts in a prefix for applications of one's own: the library's public headers
# (under include/ovaldemo/, included as "syslib/syslib.h" and so on), its static archives, the start-up
# with main() as an archive of its own, the device libraduvod, and the package (CMake config and
# pkg-config) with the texts step.
#   find_package(Ovaldemo REQUIRED)
#   target_link_libraries(myapp PRIVATE Ovaldemo::app)   # library + start-up + device; you write AppMain
#   ovaldemo_add_texts(myapp myapp_texts.txt)            # UTF-8 texts to a header of Shift-JIS literals
include(CMakePackageConfigHelpers)

set(OVALDEMO_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ovaldemo)
set(OVALDEMO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Ovaldemo)

# main() comes from an archive: the C run-time start asks for main, so the linker takes it from there.
add_library(ovaldemo_main STATIC $<TARGET_OBJECTS:startup_main>)
target_link_libraries(ovaldemo_main INTERFACE startup)

# The library as a whole, and everything an application links.
add_library(ovaldemo_library INTERFACE)
target_link_libraries(ovaldemo_library INTERFACE text fit syslib)
add_library(ovaldemo_app INTERFACE)
target_link_libraries(ovaldemo_app INTERFACE ovaldemo_main startup ovaldemo_library raduvod)
add_library(Ovaldemo::library ALIAS ovaldemo_library)
add_library(Ovaldemo::app ALIAS ovaldemo_app)

set(installed syslib startup text fit ovaldemo_main ovaldemo_library ovaldemo_app raduvod)
foreach(target syslib startup text fit)
  # Archive names that say whose they are, next to other libraries in the prefix.
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ovaldemo_${target} EXPORT_NAME ${target})
endforeach()
set_target_properties(ovaldemo_main PROPERTIES EXPORT_NAME main)
set_target_properties(ovaldemo_library PROPERTIES EXPORT_NAME library)
set_target_properties(ovaldemo_app PROPERTIES EXPORT_NAME app)
set_target_properties(raduvod PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})

install(TARGETS ${installed} EXPORT OvaldemoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        # Each part's public headers are its HEADERS file set (in its own CMakeLists.txt).
        FILE_SET HEADERS DESTINATION ${OVALDEMO_INSTALL_INCLUDEDIR})
install(EXPORT OvaldemoTargets NAMESPACE Ovaldemo:: DESTINATION ${OVALDEMO_INSTALL_CMAKEDIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/OvaldemoConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/OvaldemoConfig.cmake
                              INSTALL_DESTINATION ${OVALDEMO_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/OvaldemoConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/OvaldemoConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/OvaldemoConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/OvaldemoTexts.cmake ${CMAKE_CURRENT_LIST_DIR}/OvaldemoTextsHeader.cmake
        DESTINATION ${OVALDEMO_INSTALL_CMAKEDIR})

# pkg-config: the same link line for other build tools, and where the texts script is.
# The prefix is found from the file's own place, so the file holds wherever the prefix is installed.
file(RELATIVE_PATH OVALDEMO_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" OVALDEMO_PC_TO_PREFIX "${OVALDEMO_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ovaldemo.pc.in ${CMAKE_CURRENT_BINARY_DIR}/ovaldemo.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ovaldemo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
