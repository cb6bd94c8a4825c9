# Install rules and Debian packages: `halcyte` (the client) and `halcyte-server` (the stand-in
# service). `cpack` in the build folder writes both .deb files.
include(GNUInstallDirs)

set(HALCYTE_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(HALCYTE_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# ---- the client ----------------------------------------------------------------------------------
install(TARGETS halcyte RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client)
install(FILES ${HALCYTE_PACKAGING_DIR}/halcyte.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT client)
install(FILES ${HALCYTE_PACKAGING_DIR}/halcyte.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT client)

# The PNG sizes are drawn from the SVG at build time, so the two never drift apart.
add_executable(halcyte-render-icon EXCLUDE_FROM_ALL ${HALCYTE_PACKAGING_DIR}/render_icon.cpp)
target_link_libraries(halcyte-render-icon PRIVATE Qt6::Gui Qt6::Svg halcyte_warnings)
set_target_properties(halcyte-render-icon PROPERTIES AUTOMOC OFF)
set(HALCYTE_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(HALCYTE_ICON_PNGS "")
foreach(size ${HALCYTE_ICON_SIZES})
  list(APPEND HALCYTE_ICON_PNGS ${HALCYTE_ICON_DIR}/${size}x${size}/halcyte.png)
  install(FILES ${HALCYTE_ICON_DIR}/${size}x${size}/halcyte.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT client)
endforeach()
add_custom_command(
  OUTPUT ${HALCYTE_ICON_PNGS}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:halcyte-render-icon> ${HALCYTE_PACKAGING_DIR}/halcyte.svg ${HALCYTE_ICON_DIR}
          ${HALCYTE_ICON_SIZES}
  DEPENDS halcyte-render-icon ${HALCYTE_PACKAGING_DIR}/halcyte.svg
  COMMENT "Rendering the application icon")
add_custom_target(halcyte-icons ALL DEPENDS ${HALCYTE_ICON_PNGS})

string(TIMESTAMP HALCYTE_RELEASE_DATE "%Y-%m-%d" UTC)
set(HALCYTE_APPSTREAM_ID example.halcyte.Halcyte)
configure_file(${HALCYTE_PACKAGING_DIR}/${HALCYTE_APPSTREAM_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${HALCYTE_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${HALCYTE_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT client)
install(FILES ${HALCYTE_PACKAGING_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/halcyte COMPONENT client)
foreach(family cairo outfit tajawal orbitron material-icons)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/fonts/${family}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/halcyte/fonts/${family} COMPONENT client)
endforeach()

# ---- the stand-in service ------------------------------------------------------------------------
install(TARGETS halcyte-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
# Only the two families the PDF sheets are drawn with.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/fonts/cairo ${PROJECT_SOURCE_DIR}/assets/fonts/outfit
        DESTINATION ${CMAKE_INSTALL_DATADIR}/halcyte-server/fonts COMPONENT server)
install(FILES ${HALCYTE_PACKAGING_DIR}/halcyte-server.service
        DESTINATION /lib/systemd/system COMPONENT server)
# Holds the demo password once the operator sets one: readable by root only.
install(FILES ${HALCYTE_PACKAGING_DIR}/halcyte-server.env DESTINATION /etc/halcyte-server
        PERMISSIONS OWNER_READ OWNER_WRITE COMPONENT server)
install(FILES ${HALCYTE_PACKAGING_DIR}/copyright ${PROJECT_SOURCE_DIR}/server/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/halcyte-server COMPONENT server)
# The nginx front, for the operator to enable (the README says how).
install(FILES ${HALCYTE_PACKAGING_DIR}/halcyte-server.nginx.conf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/halcyte-server/nginx RENAME halcyte-server
        COMPONENT server)
foreach(family cairo outfit)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/fonts/${family}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/halcyte-server/fonts/${family} COMPONENT server)
endforeach()

# ---- CPack ---------------------------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME halcyte)
set(CPACK_PACKAGE_VENDOR "HALCYTE")
set(CPACK_PACKAGE_CONTACT "HALCYTE maintainers <maintainers@halcyte.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL client server)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${HALCYTE_WEBSITE_URL})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME halcyte)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION net)
set(CPACK_COMPONENT_CLIENT_DESCRIPTION
    "Desktop client of the HALCYTE hotspot-voucher service\n Watch guests, profits and routers, define price plans, generate, print and export\n voucher cards, and design the printed card and the hotspot login page.")
# QML modules are loaded at run time, so dpkg-shlibdeps cannot see them; QtKeychain opens
# libsecret the same way.
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtqml-workerscript, qml6-module-qt5compat-graphicaleffects, qml6-module-qtcharts, libsecret-1-0, qt6-translations-l10n")
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS
    "gnome-keyring | kwalletmanager, fonts-noto-color-emoji, qt6-gtk-platformtheme | qt6-xdgdesktopportal-platformtheme, bluez")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME halcyte-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "Stand-in HALCYTE hotspot-voucher service\n A local HTTPS service with SQLite storage that answers the HALCYTE client, for\n development and demonstrations. Its systemd unit is installed but not enabled.")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "openssl")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${HALCYTE_PACKAGING_DIR}/debian-server/conffiles
    ${HALCYTE_PACKAGING_DIR}/debian-server/postinst ${HALCYTE_PACKAGING_DIR}/debian-server/prerm
    ${HALCYTE_PACKAGING_DIR}/debian-server/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
