#include "app/qt_translations.h"

#include "core/logging.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool QtTranslations::install() {
  // Installing an Arabic catalogue would turn the whole program right to left; its views are
  // laid out for the direction they have now.
  QGuiApplication::setLayoutDirection(QGuiApplication::layoutDirection());
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  bool base = false;
  for (const char *catalogue : {"qtbase", "qtdeclarative"}) {
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Arabic), QString::fromLatin1(catalogue),
                          QStringLiteral("_"), folder)) {
      qCInfo(lcUi) << "Qt's Arabic translations are missing:" << catalogue << "in" << folder;
      delete translator;
      continue;
    }
    QCoreApplication::installTranslator(translator);
    base = base || qstrcmp(catalogue, "qtbase") == 0;
  }
  return base;
}
