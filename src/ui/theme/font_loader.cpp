/*
 * Registers the WOFF and WOFF2 files found at any depth under the fonts resource folder and
 * remembers one family name per folder. The name getters all go through familyOf, which runs
 * loadAll first, so views need no set-up call; a folder that gave no family falls back to the
 * literal name passed in. The load also sets the application's default font, so a QGuiApplication
 * must exist by then.
 */
#include "ui/theme/font_loader.h"

#include "core/logging.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace {
// Family names as the font files declare them, by the folder they come from.
QHash<QString, QString> &families() {
  static QHash<QString, QString> names;
  return names;
}

QString familyOf(const QString &folder, const QString &fallback) {
  FontLoader::loadAll();
  return families().value(folder, fallback);
}
} // namespace

void FontLoader::loadAll() {
  static bool loaded = false;
  if (loaded)
    return;
  // Set before the scan, so a file that fails is logged once and not tried again by later calls.
  loaded = true;
  QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.woff"), QStringLiteral("*.woff2")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) {
      qCWarning(lcUi) << "Could not load font" << path;
      continue;
    }
    const QStringList names = QFontDatabase::applicationFontFamilies(id);
    // The second-last part of the path is the file's own folder: ":/fonts/cairo/a.woff2" gives
    // "cairo". The first file that loads there names the folder; later ones are still registered
    // with Qt.
    const QString folder = path.section(u'/', -2, -2);
    if (!names.isEmpty() && !families().contains(folder))
      families().insert(folder, names.first());
  }
  const QString cairo = families().value(QStringLiteral("cairo"), QStringLiteral("Cairo"));
  // The Latin-only families take what they lack (an Arabic currency or word beside a figure)
  // from Cairo, not from whatever system font would come first.
  for (const QString &latinOnly : {QStringLiteral("outfit"), QStringLiteral("orbitron")})
    if (families().contains(latinOnly))
      QFont::insertSubstitution(families().value(latinOnly), cairo);
  QGuiApplication::setFont(QFont(cairo));
}

QString FontLoader::cairo() const {
  return familyOf(QStringLiteral("cairo"), QStringLiteral("Cairo"));
}
QString FontLoader::outfit() const {
  return familyOf(QStringLiteral("outfit"), QStringLiteral("Outfit"));
}
QString FontLoader::tajawal() const {
  return familyOf(QStringLiteral("tajawal"), QStringLiteral("Tajawal"));
}
QString FontLoader::orbitron() const {
  return familyOf(QStringLiteral("orbitron"), QStringLiteral("Orbitron"));
}
QString FontLoader::icons() const {
  return familyOf(QStringLiteral("material-icons"), QStringLiteral("Material Icons"));
}
