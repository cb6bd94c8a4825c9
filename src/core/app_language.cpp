/*
 * Holds the running language and the translator behind it in one shared object and keeps the two
 * in step. init() and choose() both end in apply(), which alone changes them and emits changed().
 * current() and code() read that object, which is created on first use.
 */
#include "core/app_language.h"

#include "core/logging.h"
#include "core/preferences.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {
const QString kLanguageKey = QStringLiteral("ui_language");
const QString kEnglishCatalogue = QStringLiteral(":/i18n/halcyte_en.qm");
} // namespace

AppLanguage *AppLanguage::instance() {
  static AppLanguage *language = new AppLanguage;
  return language;
}

void AppLanguage::init() {
  const QString forRun = qEnvironmentVariable("HALCYTE_LANGUAGE").trimmed().toLower();
  std::optional<Language> chosen = fromCode(forRun);
  if (!forRun.isEmpty() && !chosen)
    qCWarning(lcUi) << "HALCYTE_LANGUAGE names no language of the program:" << forRun;
  // A code that fromCode() rejects, such as "fr", counts as unset: the stored choice is tried
  // next, then Arabic.
  if (!chosen)
    chosen = fromCode(Preferences().stringValue(kLanguageKey));
  instance()->apply(chosen.value_or(Language::Arabic));
}

AppLanguage::Language AppLanguage::current() {
  return instance()->m_language;
}

QString AppLanguage::code() {
  return codeOf(current());
}

QString AppLanguage::codeOf(Language language) {
  return language == Language::English ? QStringLiteral("en") : QStringLiteral("ar");
}

std::optional<AppLanguage::Language> AppLanguage::fromCode(const QString &code) {
  if (code == u"ar")
    return Language::Arabic;
  if (code == u"en")
    return Language::English;
  return std::nullopt;
}

void AppLanguage::choose(Language language) {
  // Stored before it is applied, so the choice is kept even if the catalogue fails to load.
  Preferences().setString(kLanguageKey, codeOf(language));
  instance()->apply(language);
}

void AppLanguage::apply(Language language) {
  // Arabic needs no catalogue, so a fresh object given Arabic returns here without emitting
  // changed().
  if (language == m_language && (language == Language::Arabic || m_catalogue))
    return;
  if (language == Language::English) {
    auto *catalogue = new QTranslator(this);
    if (!catalogue->load(kEnglishCatalogue)) {
      qCWarning(lcUi) << "the English catalogue is missing from the program:" << kEnglishCatalogue;
      delete catalogue;
      // The previous language stays in force and nothing is emitted.
      return;
    }
    QCoreApplication::installTranslator(catalogue);
    m_catalogue = catalogue;
  } else if (m_catalogue) {
    QCoreApplication::removeTranslator(m_catalogue);
    delete m_catalogue;
    m_catalogue = nullptr;
  }
  // Set before changed(), so that directly connected slots calling current() get the new language.
  m_language = language;
  qCInfo(lcUi) << "speaking" << codeOf(language);
  Q_EMIT changed();
}
