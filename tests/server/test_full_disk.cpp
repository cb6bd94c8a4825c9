// The data folder on a small filesystem that fills up: nothing the service wrote before is cut or
// emptied, no half-written file is left beside it, the refusals say the storage is full, signed-in
// reads go on although the session's last use cannot be noted, and all works again once there is
// room. Needs root to mount the filesystem; skipped otherwise.
#include "server_harness.h"

#include "store/database.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

namespace {

Json hotspot(const std::string &welcome) {
  return {{"router_id", 1},
          {"template_id", 0},
          {"is_username_only", true},
          {"primary_color", "ff18ffff"},
          {"welcome_text", welcome},
          {"contact_phone", ""},
          {"logo_url", ""}};
}

std::string pictureBase64() {
  QImage image(320, 200, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toBase64().toStdString();
}

QByteArray readAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Writes until the filesystem has no byte left.
bool fill(const QString &path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0)
    return false;
  const std::string block(64 * 1024, 'f');
  for (std::size_t size = block.size(); size > 0; size /= 2)
    while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  const bool full = errno == ENOSPC;
  ::close(fd);
  return full;
}

} // namespace

class TestFullDisk : public QObject {
  Q_OBJECT

  ServerProcess m_server;
  bool m_mounted = false;
  QString m_filler;
  std::string m_token;

  QString pagePath() const { return m_server.dataDir() + "/hotspot/1/login.html"; }
  QStringList entries(const QString &dir) const {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(QDir().mkpath(m_server.dataDir()));
    if (::geteuid() != 0 ||
        ::mount("halcyte-test", QFile::encodeName(m_server.dataDir()).constData(), "tmpfs", 0,
                "size=6m,mode=0700") != 0)
      QSKIP(
          "cannot mount a small filesystem here (needs root); the full-disk behaviour is untested");
    m_mounted = true;
    m_filler = m_server.scratchDir() + "/data/filler";
    m_server.useTestClock();
    QString why;
    QVERIFY2(m_server.start({}, &why), qPrintable(why));
  }

  void fullDiskKeepsWhatWasWritten() {
    m_token = m_server.login();
    const std::string &token = m_token;
    QVERIFY(!token.empty());
    QCOMPARE(m_server.post(kApi + "/hotspot-settings", hotspot("before"), token).status, 200);
    const QByteArray page = readAll(pagePath());
    QVERIFY(page.contains("before"));
    const QString pictures = m_server.dataDir() + "/media/backgrounds";
    QVERIFY(QDir().mkpath(pictures));
    const QStringList picturesBefore = entries(pictures);

    {
      // Every later write of the database needs new room.
      halcyte::store::Database database(m_server.databasePath().toStdString());
      auto db = database.acquire();
      db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    QVERIFY(fill(m_filler));

    for (int attempt = 0; attempt < 2; ++attempt) {
      const Answer refused = m_server.post(kApi + "/hotspot-settings", hotspot("after"), token);
      QCOMPARE(refused.status, 507);
      QVERIFY(refused.message().find("ممتلئة") != std::string::npos);
      QCOMPARE(readAll(pagePath()), page);
      QCOMPARE(entries(m_server.dataDir() + "/hotspot/1"), QStringList{"login.html"});
    }
    const Answer picture =
        m_server.post(kApi + "/print-settings", {{"background_image", pictureBase64()}}, token);
    QCOMPARE(picture.status, 507);
    QCOMPARE(entries(pictures), picturesBefore);
  }

  void signedInReadsGoOn() {
    QVERIFY(QFile::exists(m_filler));
    const std::string &token = m_token;
    // A minute on, each read would note the session's last use, and cannot.
    QVERIFY(m_server.advanceClock("61s"));
    for (const char *path : {"/batches", "/dashboard", "/routers", "/services"}) {
      const Answer read = m_server.get(kApi + path, token);
      QVERIFY2(read.status == 200, (std::string(path) + ": " + read.body).c_str());
    }

    const Answer login =
        m_server.post(kApi + "/login", {{"username", "demo"}, {"password", kDemoPassword}});
    QCOMPARE(login.status, 507);
    QVERIFY(login.message().find("جلسة") != std::string::npos);
    // The failed note was logged once, not on every read (the login's line comes after those).
    QTRY_VERIFY(m_server.errorOutput().contains("cannot store the session"));
    QCOMPARE(m_server.errorOutput().count("could not note a session's last use"), 1);
  }

  void roomAgain() {
    const std::string &token = m_token;
    const QString pictures = m_server.dataDir() + "/media/backgrounds";
    const QStringList picturesBefore = entries(pictures);
    QVERIFY(QFile::remove(m_filler));
    QVERIFY(!m_server.login().empty());
    QCOMPARE(m_server.post(kApi + "/hotspot-settings", hotspot("after"), token).status, 200);
    QVERIFY(readAll(pagePath()).contains("after"));
    QCOMPARE(m_server.post(kApi + "/print-settings", {{"background_image", pictureBase64()}}, token)
                 .status,
             200);
    QCOMPARE(entries(pictures).size(), picturesBefore.size() + 1);
  }

  void cleanupTestCase() {
    if (m_server.running())
      QCOMPARE(m_server.stop(), 0);
    if (m_mounted)
      ::umount2(QFile::encodeName(m_server.dataDir()).constData(), MNT_DETACH);
  }
};

QTEST_GUILESS_MAIN(TestFullDisk)
#include "test_full_disk.moc"
