#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QTranslator;

// The language the client speaks: Arabic, in which its texts are written, or English, from the
// catalogue compiled into the program (:/i18n/halcyte_en.qm). Process-wide, as Qt's translators
// are. The system's locale never chooses it: init() takes HALCYTE_LANGUAGE ("ar" or "en") for
// one run without storing it, else the choice stored under `ui_language`, else Arabic.
//
// Switching installs or removes the catalogue, which makes every tr() and qsTr() read the new
// language, and then emits changed(): QML engines retranslate their bindings (the Language
// singleton does it for its engine) and C++ objects that hold texts re-emit them (see
// README, "Languages").
class AppLanguage : public QObject {
  Q_OBJECT

public:
  enum class Language { Arabic, English };

  static AppLanguage *instance();
  // Before the first frame, and again when the program starts afresh.
  static void init();
  static Language current();
  // "ar" or "en": the tag requests carry as Accept-Language.
  static QString code();
  static QString codeOf(Language language);
  static std::optional<Language> fromCode(const QString &code);
  // Applies `language` at once and stores it as the choice.
  static void choose(Language language);

Q_SIGNALS:
  void changed();

private:
  AppLanguage() = default;
  void apply(Language language);

  Language m_language = Language::Arabic;
  QTranslator *m_catalogue = nullptr;
};
