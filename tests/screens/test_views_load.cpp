// Every view of the module instantiates without QML errors, in both themes.
#include "core/secure_store.h"
#include "core/theme_notifier.h"
#include "support/test_support.h"
#include "support/view/qml_warnings.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// Creates every .qml file found under the module's resource folder as a component standing alone,
// once in dark and once in light. The data function turns the resource tree into one row per file
// and theme, so a new view is covered without being listed here. The test then brings the shared
// ThemeNotifier to the row's theme and builds the object in an engine of its own.
Q_IMPORT_QML_PLUGIN(HalcytePlugin)

class ViewsLoad : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() {
    SecureStore::useMemoryBackend();
    QStandardPaths::setTestModeEnabled(true);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    failOnQmlWarnings();
  }
  void loads_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("light");
    // Dark rows come first. The theme carries over from row to row, so a full run toggles it at
    // most twice.
    for (const bool light : {false, true}) {
      QDirIterator it(QStringLiteral(":/Halcyte"), {QStringLiteral("*.qml")}, QDir::Files,
                      QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString path = it.next();
        QTest::addRow("%s %s", light ? "light" : "dark", qPrintable(path))
            << QStringLiteral("qrc") + path << light;
      }
    }
  }
  void loads() {
    QFETCH(QString, url);
    QFETCH(bool, light);
    if (ThemeNotifier::instance()->isLight() != light)
      awaitTask(ThemeNotifier::toggleTheme());
    QCOMPARE(ThemeNotifier::instance()->isLight(), light);
    // Declared before the component and the object, so it is destroyed after both.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(url));
    // A delegate's required properties come from its view; standing alone it gets them here.
    QVariantMap required;
    if (url.endsWith(QLatin1String("/ChoiceDelegate.qml")))
      required.insert(QStringLiteral("index"), 0);
    std::unique_ptr<QObject> object(component.createWithInitialProperties(required));
    QVERIFY2(object, qPrintable(component.errorString()));
  }
};

QTEST_MAIN(ViewsLoad)
#include "test_views_load.moc"
