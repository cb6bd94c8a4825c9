/*
 * Installs Qt's own Arabic catalogues while the program's language is Arabic and takes them down
 * otherwise. install() runs one pass at once and ties the same pass to later language changes. A
 * pass first removes the translators of the previous one, which a shared list remembers, and then
 * loads fresh ones if the language calls for them.
 */
#include "app/qt_translations.h"

#include "core/app_language.h"
#include "core/logging.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {
// Guarded pointers, because the application object is the translators' parent and may delete them
// first.
QList<QPointer<QTranslator>> &installed() {
  static QList<QPointer<QTranslator>> translators;
  return translators;
}

void removeAll() {
  for (const QPointer<QTranslator> &translator : installed())
    if (translator) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  installed().clear();
}

bool installArabic() {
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
    installed().append(translator);
    // The result speaks for qtbase alone: with qtdeclarative missing it is still true, with only
    // qtdeclarative found it is false.
    base = base || qstrcmp(catalogue, "qtbase") == 0;
  }
  return base;
}

bool follow() {
  removeAll();
  return AppLanguage::current() == AppLanguage::Language::Arabic && installArabic();
}
} // namespace

bool QtTranslations::install() {
  // Installing an Arabic catalogue would turn the whole program right to left; its views are
  // laid out for the direction they have now.
  QGuiApplication::setLayoutDirection(QGuiApplication::layoutDirection());
  // A static is initialised once, so calling install() again adds no second connection.
  static const QMetaObject::Connection following =
      QObject::connect(AppLanguage::instance(), &AppLanguage::changed, QCoreApplication::instance(),
                       [] { follow(); });
  (void)following;
  return follow();
}

Qt::LayoutDirection QtTranslations::dialogDirection() {
  return AppLanguage::current() == AppLanguage::Language::Arabic ? Qt::RightToLeft
                                                                 : Qt::LeftToRight;
}
