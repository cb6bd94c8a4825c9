#include "qml_warnings.h"

#include <QRegularExpression>
#include <QString>
#include <QTest>

namespace {

QtMessageHandler g_previous = nullptr;

// Qt 6.4's own false alarms, each with the reason it is harmless.
const QStringList &allowed() {
  static const QStringList list{
      // A picture from outside (the service, or a file the operator picked) that cannot be
      // fetched or decoded: the Image says so, and the view shows its stand-in instead.
      QStringLiteral("QML QQuickImage*: Error transferring "),
      QStringLiteral("QML QQuickImage*: Error decoding: "),
  };

  return list;
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (g_previous)
    g_previous(type, context, message);
  if (type != QtWarningMsg && type != QtCriticalMsg)
    return;
  if (!isQmlFault(message, context.category) || !QTest::currentTestFunction())
    return;
  QTest::qFail(qPrintable(QStringLiteral("QML warning: ") + message), context.file, context.line);
}

} // namespace

bool isQmlFault(const QString &message, const char *category) {
  for (const QString &harmless : allowed())
    if (message.contains(harmless))
      return false;
  const QString cat = QString::fromLatin1(category ? category : "");
  if (cat == QLatin1String("qml") || cat == QLatin1String("js") || cat.startsWith("qt.qml"))
    return true;
  static const QRegularExpression qmlSource(QStringLiteral(R"((qrc:|file:)\S*\.qml(:\d+)?)"));
  static const QRegularExpression known(QStringLiteral(
      "Binding loop detected|TypeError|ReferenceError|Unable to assign|Cannot assign|"
      "is not a function|Cannot read property|QML \\w+: "));
  return qmlSource.match(message).hasMatch() || known.match(message).hasMatch();
}

void failOnQmlWarnings() {
  g_previous = qInstallMessageHandler(handler);
}
