/*
 * Lets QML read and choose the language, and passes AppLanguage's change on to views.
 */
#include "app/language_switch.h"

#include "core/app_language.h"

#include <QQmlEngine>

LanguageSwitch::LanguageSwitch(QObject *parent) : QObject(parent) {
  connect(AppLanguage::instance(), &AppLanguage::changed, this, [this] {
    // An object that QML did not create has no engine; then only the signal goes out.
    if (QQmlEngine *engine = qmlEngine(this))
      engine->retranslate();
    Q_EMIT changed();
  });
}

QString LanguageSwitch::code() {
  return AppLanguage::code();
}

bool LanguageSwitch::isEnglish() {
  return AppLanguage::current() == AppLanguage::Language::English;
}

void LanguageSwitch::choose(const QString &code) {
  if (const auto language = AppLanguage::fromCode(code))
    AppLanguage::choose(*language);
}
