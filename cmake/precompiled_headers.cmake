# Precompiled headers: nearly every file of the client and its tests includes Qt, QCoro and
# nlohmann/json, whose headers cost more to parse than most files' own code. Each set below is
# parsed once per target (tests: once per test folder, shared by the tests in it).
option(HALCYTE_PRECOMPILE_HEADERS "Precompile the common headers of the client and its tests" ON)

set(HALCYTE_PCH_CORE
  <QByteArray> <QList> <QObject> <QPointer> <QString> <QStringList> <QTimer> <QUrl> <QVariant>
  <nlohmann/json.hpp> <qcorotask.h>
  <algorithm> <functional> <memory> <optional> <stdexcept> <string> <utility> <vector>)
set(HALCYTE_PCH_QUICK <QAbstractListModel> <QColor> <QQmlEngine> <QQuickItem> <QQuickWindow>
  <QtQml/qqmlregistration.h>)
set(HALCYTE_PCH_TEST <QSignalSpy> <QTemporaryDir> <QtTest>)

# halcyte_precompile(TARGET CORE|QUICK|TEST|QUICK_TEST [REUSE_FROM OTHER])
function(halcyte_precompile target kind)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "REUSE_FROM" "")
  # The fuzz build's clang and its coverage flags gain little here; it compiles a few files.
  if(NOT HALCYTE_PRECOMPILE_HEADERS OR HALCYTE_BUILD_FUZZ)
    return()
  endif()
  if(ARG_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
    return()
  endif()
  set(headers ${HALCYTE_PCH_CORE})
  if(kind MATCHES "QUICK")
    list(APPEND headers ${HALCYTE_PCH_QUICK})
  endif()
  if(kind MATCHES "TEST")
    list(APPEND headers ${HALCYTE_PCH_TEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
