# Install rules and Debian packages: one component (and one package) per library with its host,
# its platform stand-ins and its data, so the three install side by side and apart.

# optdesk_install_files(COMPONENT [FOLDER F] [RPATH R] TARGETS...): installs the targets this
# build made into lib/optdesk/F/ (F: the component), each finding its neighbours through $ORIGIN
# or R; a GUI module that a headless build left out is skipped.
function(optdesk_install_files component)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;RPATH" "")
  set(folder ${component})
  if(arg_FOLDER)
    set(folder ${arg_FOLDER})
  endif()
  set(rpath "$ORIGIN")
  if(arg_RPATH)
    set(rpath "${arg_RPATH}")
  endif()
  foreach(target IN LISTS arg_UNPARSED_ARGUMENTS)
    if(NOT TARGET ${target})
      continue()
    endif()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
    install(TARGETS ${target}
      LIBRARY DESTINATION ${OPTDESK_INSTALL_LIBDIR}/${folder} COMPONENT ${component}
      RUNTIME DESTINATION ${OPTDESK_INSTALL_LIBDIR}/${folder} COMPONENT ${component})
  endforeach()
endfunction()

# optdesk_install_host(COMPONENT HOST): the host program in bin/ with its manual page, made from
# the rows its --help prints.
add_custom_target(optdesk_manuals ALL)
function(optdesk_install_host component host)
  set_target_properties(${host} PROPERTIES
    INSTALL_RPATH "$ORIGIN/${OPTDESK_LIBDIR_FROM_BINDIR}/${component}")
  install(TARGETS ${host} RUNTIME DESTINATION ${OPTDESK_INSTALL_BINDIR} COMPONENT ${component})
  set(page ${CMAKE_BINARY_DIR}/man/${host}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${host}> -DOUTPUT=${page}
            -P ${PROJECT_SOURCE_DIR}/cmake/WriteManual.cmake
    DEPENDS ${host} ${PROJECT_SOURCE_DIR}/cmake/WriteManual.cmake
    COMMENT "Manual page of ${host}")
  add_custom_target(${host}_manual DEPENDS ${page})
  add_dependencies(optdesk_manuals ${host}_manual)
  install(FILES ${page} DESTINATION share/man/man1 COMPONENT ${component})
endfunction()

# The platform stand-ins each library runs on, and what draws its windows.
optdesk_install_files(fund optdesk_fund optdesk_pb optdesk_ui isqlw fund-host-gui optdesk_pb_qt
  optdesk_ui_qt)
optdesk_install_host(fund fund-host)
install(FILES hosts/fund/sql/schema.sql hosts/fund/sql/server.sql hosts/fund/sql/demo.sql
  DESTINATION ${OPTDESK_INSTALL_DATADIR}/fund COMPONENT fund)

optdesk_install_files(ledger optdesk_ledger ledger_suite com win32 win32_kernel32 optdesk_ui
  ledger-host-gui optdesk_com_qt optdesk_ui_qt)
# The older build has a folder of its own and runs on the full build's platform stand-ins.
optdesk_install_files(ledger FOLDER ledger-older RPATH "$ORIGIN:$ORIGIN/../ledger"
  optdesk_ledger_older)
optdesk_install_host(ledger ledger-host)
install(FILES hosts/ledger/demo/english.ledger
  DESTINATION ${OPTDESK_INSTALL_DATADIR}/ledger COMPONENT ledger)

optdesk_install_files(finger optdesk_finger infzr2 win32 win32_kernel32 optdesk_ui
  finger_sample_plugins finger-elevated-server finger-host-gui optdesk_win32_qt optdesk_ui_qt)
optdesk_install_host(finger finger-host)

# What a desktop shows of each GUI host, and each package's notes: its copyright, its changelog
# (compressed as Debian keeps it) and what lintian is told of it.
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
file(ARCHIVE_CREATE OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  PATHS ${CMAKE_BINARY_DIR}/packaging/changelog FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9
  MTIME 0)
foreach(component finger ledger)
  install(FILES packaging/lintian/optdesk-${component}
    DESTINATION share/lintian/overrides COMPONENT ${component})
endforeach()
foreach(component fund ledger finger)
  install(FILES packaging/optdesk-${component}.desktop
    DESTINATION share/applications COMPONENT ${component})
  install(FILES packaging/icons/optdesk-${component}.svg
    DESTINATION share/icons/hicolor/scalable/apps COMPONENT ${component})
  install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION share/doc/optdesk-${component} COMPONENT ${component})
endforeach()

# Debian packages, one a component: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME optdesk)
set(CPACK_PACKAGE_VENDOR "optdesk developers")
set(CPACK_PACKAGE_CONTACT "optdesk developers <maintainers@optdesk.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL fund ledger finger)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies come from the libraries the programs link (Qt, SQLite, zlib, unixODBC...).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside them, what the windows are drawn with: a Chinese face for "宋体" and Qt's Chinese texts
# for the Chinese windows, Arial's metric twin for the dialog face "MS Shell Dlg".
set(CPACK_DEBIAN_FUND_PACKAGE_DEPENDS "fonts-wqy-zenhei, qt6-translations-l10n")
set(CPACK_DEBIAN_LEDGER_PACKAGE_DEPENDS "fonts-wqy-zenhei, qt6-translations-l10n")
set(CPACK_DEBIAN_FINGER_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_FUND_PACKAGE_NAME optdesk-fund)
set(CPACK_DEBIAN_LEDGER_PACKAGE_NAME optdesk-ledger)
set(CPACK_DEBIAN_FINGER_PACKAGE_NAME optdesk-finger)
set(CPACK_COMPONENT_FUND_DESCRIPTION "Village mutual-aid fund settings windows
The ten settings windows of the fund application with fund-host, its
window module, the query tool and a demo database.")
set(CPACK_COMPONENT_LEDGER_DESCRIPTION "General-ledger system-parameter component
Both builds of the ledger's system-parameter component with ledger-host,
its window module, the demo account set and its English resources.")
set(CPACK_COMPONENT_FINGER_DESCRIPTION "Fingerprint suite settings module
The machine-wide settings sheet module with finger-host, the elevated
server and sample settings plug-ins.")
include(CPack)
