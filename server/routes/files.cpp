/*
 * Reads and replaces whole files through Qt, reporting failure in the return value.
 */
#include "routes/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace halcyte::routes {

// Creates missing parent directories first, because QSaveFile does not. The bytes go to a
// temporary file that takes the target's place only on commit().
bool writeFileAtomically(const std::string &path, const std::string &bytes) {
  const QString name = QString::fromStdString(path);
  if (!QDir().mkpath(QFileInfo(name).absolutePath()))
    return false;
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

// An empty file gives an empty string; nullopt means it could not be opened.
std::optional<std::string> readFile(const std::string &path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QByteArray bytes = file.readAll();
  return bytes.toStdString();
}

} // namespace halcyte::routes
