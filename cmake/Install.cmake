# Where cmake --install puts the program and what it finds at run time, in
# the freedesktop layout under the prefix:
#   bin/arvinto                                  the program
#   lib/arvinto/libarvinto_http.so, ..._print.so the modules it loads on first use
#   share/arvinto/LANGUAGE, share/arvinto/MASTER  its read-only data folders
#   share/applications/arvinto.desktop           the menu entry, naming the
#                                                installed program by its path
#   share/icons/hicolor/.../apps/arvinto.*        its icon
# The program finds its modules and data relative to its own folder, so the
# whole tree can be installed under any prefix (or staged with DESTDIR).
include(GNUInstallDirs)

set(ARVINTO_INSTALL_MODULEDIR "${CMAKE_INSTALL_LIBDIR}/arvinto")
set(ARVINTO_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/arvinto")

# A folder of the install as seen from the program's folder ("../lib/arvinto").
function(arvinto_path_from_bindir var dir)
  cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY "/prefix" NORMALIZE OUTPUT_VARIABLE to)
  cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_BINDIR BASE_DIRECTORY "/prefix" NORMALIZE OUTPUT_VARIABLE from)
  file(RELATIVE_PATH rel "${from}" "${to}")
  set(${var} "${rel}" PARENT_SCOPE)
endfunction()
arvinto_path_from_bindir(ARVINTO_MODULES_FROM_BINDIR "${ARVINTO_INSTALL_MODULEDIR}")
arvinto_path_from_bindir(ARVINTO_DATA_FROM_BINDIR "${ARVINTO_INSTALL_DATADIR}")

# Files a packager adds to MASTER (the maker's firmware image Sim59D16.sim,
# which this source tree does not hold). Without any, no MASTER folder is
# installed and the program makes its own in the user's data folder, where
# the image can be put.
set(ARVINTO_MASTER_FILES "" CACHE STRING "Files installed into the MASTER folder (the firmware image)")

function(arvinto_install_desktop_files)
  set(share "${CMAKE_SOURCE_DIR}/share")
  # The menu entry names the program by its installed path, known only when
  # cmake --install runs (its --prefix may differ from the configured one).
  install(CODE "
    set(ARVINTO_DESKTOP_TEMPLATE \"${share}/arvinto.desktop\")
    set(ARVINTO_DESKTOP_OUT \"${CMAKE_BINARY_DIR}/share/install/arvinto.desktop\")
    set(ARVINTO_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(ARVINTO_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")
  ")
  install(FILES "${share}/arvinto.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
  foreach(size 48 256)
    install(FILES "${CMAKE_BINARY_DIR}/share/arvinto-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME arvinto.png)
  endforeach()
  install(FILES "${CMAKE_BINARY_DIR}/share/LANGUAGE/English.lng" DESTINATION "${ARVINTO_INSTALL_DATADIR}/LANGUAGE")
  if(ARVINTO_MASTER_FILES)
    install(FILES ${ARVINTO_MASTER_FILES} DESTINATION "${ARVINTO_INSTALL_DATADIR}/MASTER")
  endif()
endfunction()
