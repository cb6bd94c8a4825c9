/*
 * Writes and reads whole files on the server's disk. A write fills a temporary file beside the
 * target, flushes it, renames it over the target and then flushes the folder, so the order of
 * those steps carries the guarantee. Failures come back as errno values, which a route can pass on
 * to end its request with a refusal.
 */
#include "routes/files.h"

#include "routes/http.h"
#include "store/secrets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace halcyte::routes {

namespace {

bool syncFolder(const std::string &folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  // close may change errno, so the value left by fsync is put back for the caller's log line.
  errno = error;
  return synced;
}

bool writeAll(int fd, const std::string &bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal can interrupt write before it takes a byte; the same range is then tried again.
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      // A result of 0 sets no errno, so one is supplied here instead of a stale value.
      if (n == 0)
        errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

} // namespace

int writeFileAtomically(const std::string &path, const std::string &bytes) {
  const std::filesystem::path target(path);
  const std::string folder = target.parent_path().string();
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made)
    return made.value();
  // A name of its own in the same folder, so that the rename below replaces the file in one step.
  const std::string temporary =
      folder + "/." + target.filename().string() + "." + store::randomHex(8) + ".part";
  // O_EXCL makes the open fail if the name already exists.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    return errno;
  // The bytes must be on disk before the rename, or a power cut could leave the target's name on
  // an incomplete file.
  bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  // An earlier error is kept; a failing close only counts when the write and flush worked.
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) == 0) {
    // The new file is in place; only its survival of a power cut is in doubt.
    if (!syncFolder(folder))
      std::fprintf(stderr, "could not sync the folder of a written file: %s\n",
                   std::strerror(errno));
    return 0;
  }
  if (written)
    error = errno;
  ::unlink(temporary.c_str());
  return error != 0 ? error : EIO;
}

void refuseUnwritten(int error, const char *what) {
  std::fprintf(stderr, "could not write %s: %s\n", what, std::strerror(error));
  if (error == ENOSPC || error == EDQUOT)
    http::refuse(507, "مساحة التخزين في الخادم ممتلئة، لم يُحفظ شيء. أبلغ مدير الخدمة");
  http::refuse(500, "تعذر حفظ الملف على الخادم، لم يتغير شيء. حاول مرة أخرى");
}

std::optional<std::string> readFile(const std::string &path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  return file.readAll().toStdString();
}

} // namespace halcyte::routes
