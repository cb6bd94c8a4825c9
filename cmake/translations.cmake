# The client's English catalogue, i18n/halcyte_en.ts, kept in the repository: lupdate writes it
# from every C++ and QML file under src/ (scripts/update_translations.sh), and lrelease compiles
# it at every build into the client's resources as :/i18n/halcyte_en.qm. Arabic, the language of
# the sources, needs no catalogue.
find_package(Qt6 6.4 REQUIRED COMPONENTS LinguistTools)
file(GLOB_RECURSE HALCYTE_TRANSLATED_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp
     ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.qml)
qt_add_translations(halcyte_screens
  TS_FILES ${PROJECT_SOURCE_DIR}/i18n/halcyte_en.ts
  SOURCES ${HALCYTE_TRANSLATED_SOURCES}
  INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src
  LUPDATE_OPTIONS -locations none -no-ui-lines
  RESOURCE_PREFIX /i18n)
