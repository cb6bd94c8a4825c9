/*
 * Registers font files with Qt and remembers one family name per folder for the drawing code to
 * ask for. The two names sit behind a mutex, so loading and reading may happen on different
 * threads. Until a load has run, or when a folder yields no family, its name is empty.
 */
#include "render/fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QMutex>

namespace halcyte::render {

namespace {
QMutex g_mutex;
QString g_label;
QString g_value;

QString loadFolder(const QDir &dir, int &loaded) {
  QString family;
  const auto files = dir.entryList({"*.woff", "*.woff2", "*.ttf", "*.otf"}, QDir::Files);
  for (const QString &file : files) {
    const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
    if (id < 0)
      continue;
    ++loaded;
    // Some files name a weight in the family ("Outfit Light"): the plain name is the shortest.
    for (const QString &name : QFontDatabase::applicationFontFamilies(id))
      if (family.isEmpty() || name.size() < family.size())
        family = name;
  }
  return family;
}
} // namespace

int loadFonts(const QString &dir) {
  int loaded = 0;
  const QDir root(dir);
  const QString label = loadFolder(QDir(root.filePath("cairo")), loaded);
  const QString value = loadFolder(QDir(root.filePath("outfit")), loaded);
  // Taken only after the files are read, so readers wait just for two assignments.
  QMutexLocker lock(&g_mutex);
  g_label = label;
  g_value = value;
  return loaded;
}

QString labelFamily() {
  QMutexLocker lock(&g_mutex);
  return g_label;
}

QString valueFamily() {
  QMutexLocker lock(&g_mutex);
  return g_value;
}

} // namespace halcyte::render
