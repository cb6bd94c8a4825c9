/*
 * Answers a GET for one batch's printable cards. It checks that the batch belongs to the caller's
 * account, gathers price, currency, login address and print design, turns each card row into a
 * CardFace and sends the rendered sheet back as a PDF download. addPdfRoutes registers batchPdf,
 * which takes its column and row counts from the query string; the two helpers above it only parse
 * and build text.
 */
#include "app/settings.h"
#include "render/pdf_sheet.h"
#include "routes/routes.h"
#include "store/print_settings.h"

#include <QFile>
#include <QUrl>

#include <charconv>

namespace halcyte::routes {

namespace {

// Any whole number is taken (the sheet clamps it); anything else gives the default.
int countParameter(const httplib::Request &req, const char *key, int fallback) {
  if (!req.has_param(key))
    return fallback;
  const std::string text = req.get_param_value(key);
  long long value = 0;
  // from_chars skips no leading space or plus sign and stops at the first character that is not a
  // digit, so the comparison with the end of the text is what rejects "5x". "12" gives 12, "-7"
  // gives -1 and "5000" gives 1000.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range)
    return value < 0 ? -1 : 1000;
  if (ec != std::errc() || end != text.data() + text.size())
    return fallback;
  return static_cast<int>(std::clamp<long long>(value, -1, 1000));
}

// Both values are percent-encoded so that a space or & cannot split the query: "a b&c" becomes
// "a%20b%26c". An empty password leaves its parameter out altogether.
QString loginAddress(const std::string &loginUrl, const QString &username,
                     const QString &password) {
  QString address = QString::fromStdString(loginUrl) + QStringLiteral("?username=") +
                    QString::fromLatin1(QUrl::toPercentEncoding(username));
  if (!password.isEmpty())
    address +=
        QStringLiteral("&password=") + QString::fromLatin1(QUrl::toPercentEncoding(password));
  return address;
}

void batchPdf(http::Call &call) {
  const std::string batchNumber = call.pathPart(1);
  render::Sheet sheet;
  sheet.columns = countParameter(call.req, "columns", 3);
  sheet.rows = countParameter(call.req, "rows", 10);

  std::int64_t batchId = 0;
  QString price;
  std::string loginUrl;
  {
    // The LEFT JOINs keep a batch that has no matching service or router; price or loginUrl then
    // stays empty. Another account's batch yields no row and gets the same 404 as an unknown
    // number.
    auto q = call.db.query(
        "SELECT b.id, s.price, r.login_url FROM batches b "
        "LEFT JOIN services s ON s.id = b.service_id LEFT JOIN routers r ON r.id = b.router_id "
        "WHERE b.batch_number = ? AND b.account_id = ?",
        batchNumber, call.accountId);
    if (!q.next())
      http::refuse(404, "المجموعة غير موجودة");
    batchId = q.integer(0);
    if (!q.isNull(1))
      price = QString::number(q.real(1), 'f', 2);
    loginUrl = q.isNull(2) ? std::string() : q.text(2);
  }
  QString currency;
  {
    auto q = call.db.query("SELECT currency FROM accounts WHERE id = ?", call.accountId);
    if (q.next())
      currency = QString::fromStdString(q.text(0));
  }

  const store::PrintSettings settings = store::loadPrintSettings(call.db, call.accountId);
  QImage background;
  if (settings.backgroundFile)
    background.load(QString::fromStdString(call.services.settings.dataDir + "/media/backgrounds/" +
                                           *settings.backgroundFile));
  sheet.design = render::designFromSettings(settings.values, std::move(background));
  sheet.title = QStringLiteral("Cards_") + QString::fromStdString(batchNumber);

  auto q =
      call.db.query("SELECT username, password FROM cards WHERE batch_id = ? ORDER BY id", batchId);
  while (q.next()) {
    render::CardFace face;
    face.username = QString::fromStdString(q.text(0));
    face.password = QString::fromStdString(q.text(1));
    face.price = price;
    face.currency = currency;
    // Without a login address the face gets no QR text.
    if (!loginUrl.empty())
      face.qrText = loginAddress(loginUrl, face.username, face.password);
    sheet.cards.push_back(std::move(face));
  }

  const QByteArray pdf = render::renderSheet(sheet);
  // The route pattern admits only letters, digits, _ and - in the number, so it can stand inside
  // the quoted file name unescaped.
  call.res.set_header("Content-Disposition",
                      "attachment; filename=\"Cards_" + batchNumber + ".pdf\"");
  call.res.set_content(pdf.toStdString(), "application/pdf");
}

} // namespace

void addPdfRoutes(http::Api &api) {
  api.get(kPrefix + "/batches/([A-Za-z0-9_-]{1,64})/pdf", batchPdf,
          http::Access::BearerOrQueryToken);
}

} // namespace halcyte::routes
