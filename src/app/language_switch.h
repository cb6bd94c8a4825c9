#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The program's language for views (AppLanguage). Choosing one applies it at once: the
// catalogue is switched, this engine's qsTr() bindings are evaluated again and every C++ text
// holder re-emits its texts.
class LanguageSwitch : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Language)
  QML_SINGLETON
  // "ar" or "en".
  Q_PROPERTY(QString code READ code NOTIFY changed)
  Q_PROPERTY(bool isEnglish READ isEnglish NOTIFY changed)

public:
  explicit LanguageSwitch(QObject *parent = nullptr);

  static QString code();
  static bool isEnglish();
  // Applies and stores the language `code` names; anything else is ignored.
  Q_INVOKABLE static void choose(const QString &code);

Q_SIGNALS:
  void changed();
};
