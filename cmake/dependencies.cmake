find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Network DBus Bluetooth Qml Quick QuickControls2 Widgets
             Charts Svg Test QuickTest Concurrent ShaderTools PrintSupport)
find_package(QCoro6 REQUIRED COMPONENTS Core Network DBus)
find_package(Qt6Keychain REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
# USB printers: their make and model.
pkg_check_modules(UDEV REQUIRED IMPORTED_TARGET libudev)
# Office printers: sheets go to CUPS.
find_package(Cups REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
qt_standard_project_setup()
