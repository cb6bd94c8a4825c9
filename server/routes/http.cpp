/*
 * Turns HTTP requests into handler calls and their outcomes into JSON answers. A route registered
 * through Api runs inside one wrapper, which sets the answer language, takes a database
 * connection, checks the session where the route needs one and then calls the handler. Handlers
 * read the body and its fields through helpers that throw a Refusal on bad input, and the wrapper
 * turns that, storage errors and other standard exceptions into answers of one shape. The
 * fallbacks at server level give the same shape to errors that arise outside the wrapper.
 */
#include "routes/http.h"

#include "app/guarded_server.h"
#include "app/settings.h"
#include "routes/messages.h"
#include "store/accounts.h"

#include <zlib.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace halcyte::http {

namespace {

const char *const kUnauthorized = "غير مصرح: يرجى تسجيل الدخول من جديد";
const char *const kNotJson = "الطلب غير صالح: المتوقع كائن JSON صحيح";
const char *const kTooLarge = "حجم الطلب أكبر من المسموح";
const char *const kUnknownPath = "المسار غير موجود";
const char *const kInternal = "حدث خطأ داخلي في الخادم، حاول مرة أخرى";
const char *const kBusy = "الخادم مشغول حالياً، حاول مرة أخرى بعد قليل";
const char *const kStorageFull = "مساحة التخزين في الخادم ممتلئة، لم يُحفظ شيء. أبلغ مدير الخدمة";

// What a client is told when storage fails: busy and full are its own kinds.
std::pair<int, const char *> storageRefusal(const store::DbError &error) {
  // SQLite's extended result codes keep the primary code in the low byte: 261
  // (SQLITE_BUSY_RECOVERY) masked with 0xff gives 5, so it is answered as busy.
  switch (error.code() & 0xff) {
  case 5: // SQLITE_BUSY
    return {503, kBusy};
  case 13: // SQLITE_FULL
    return {507, kStorageFull};
  default:
    return {500, kInternal};
  }
}

std::optional<std::string> bearerToken(const httplib::Request &req) {
  const std::string value = req.get_header_value("Authorization");
  constexpr std::string_view prefix = "Bearer ";
  // A header holding just the prefix is turned down too, so a returned token has at least one
  // character.
  if (value.size() <= prefix.size() || value.compare(0, prefix.size(), prefix) != 0)
    return std::nullopt;
  return value.substr(prefix.size());
}

// Request bodies nest a few levels. The JSON library copies a half-built value recursively when
// it meets an error, so a body nested hundreds of thousands deep would overflow the stack.
bool nestedTooDeeply(const std::string &text) {
  constexpr int kMaxDepth = 64;
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  // Brackets inside strings do not nest, so the scan follows quotes and backslash escapes. 64 open
  // brackets pass; the 65th ends the scan.
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth)
        return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Whether the request's Accept-Encoding takes gzip: named, or "*", with a weight above zero.
bool acceptsGzip(const httplib::Request &req) {
  // With "br, GZIP;q=0.5" the item "br" is skipped, the second is trimmed and lowered to "gzip",
  // and its weight 0.5 gives true. With "gzip;q=0" the answer is false.
  const std::string offer = req.get_header_value("Accept-Encoding");
  std::size_t start = 0;
  while (start < offer.size()) {
    std::size_t end = offer.find(',', start);
    if (end == std::string::npos)
      end = offer.size();
    std::string item = offer.substr(start, end - start);
    start = end + 1;
    const std::size_t semicolon = item.find(';');
    std::string name = item.substr(0, semicolon);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    for (char &c : name)
      c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name != "gzip" && name != "*")
      continue;
    // An item without parameters has the default weight of 1.
    if (semicolon == std::string::npos)
      return true;
    const std::size_t q = item.find("q=", semicolon);
    return q == std::string::npos || std::atof(item.c_str() + q + 2) > 0;
  }
  return false;
}

std::optional<std::string> gzipped(const std::string &text) {
  z_stream stream{};
  // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
  // own.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    return std::nullopt;
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can complete.
  // Any result but Z_STREAM_END gives nullopt, and the caller then leaves the body uncompressed.
  std::string out(deflateBound(&stream, uLong(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
  stream.avail_in = uInt(text.size());
  stream.next_out = reinterpret_cast<Bytef *>(out.data());
  stream.avail_out = uInt(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END)
    return std::nullopt;
  return out;
}

// JSON answers travel gzip-compressed when the client takes it; a page of cards shrinks several
// times. Tiny answers stay as they are: the gzip frame would outweigh what it saves.
void compressJson(const httplib::Request &req, httplib::Response &res) {
  constexpr std::size_t kWorthCompressing = 256;
  // The type is compared as a prefix because sendJson adds a charset after it.
  if (res.body.size() < kWorthCompressing || res.has_header("Content-Encoding") ||
      res.get_header_value("Content-Type").rfind("application/json", 0) != 0)
    return;
  // Set before the client's offer is looked at, so that the plain answer carries it too and a
  // cache keeps the two forms apart.
  res.set_header("Vary", "Accept-Encoding");
  if (!acceptsGzip(req))
    return;
  if (std::optional<std::string> packed = gzipped(res.body)) {
    res.body = std::move(*packed);
    res.set_header("Content-Encoding", "gzip");
  }
}

} // namespace

std::size_t bodyLimitFor(std::string_view method, std::string_view target) {
  constexpr std::size_t kFraming = 64 * 1024;
  if (method == "GET" || method == "HEAD")
    return kFraming;
  // The query is cut off before the path is compared; without a '?' the whole target is kept. A
  // picture upload may send 10485760 + 65536 = 10551296 bytes, other methods and paths that reach
  // this point 1048576 + 65536 = 1114112.
  const auto path = target.substr(0, target.find('?'));
  const bool picture = method == "POST" && path == "/api/mobile/v1/print-settings";
  return (picture ? kMaxPictureBody : kMaxJsonBody) + kFraming;
}

std::string Call::clientAddress() const {
  // The header counts only when the setting is on and the connection comes from this machine,
  // because a client connecting directly could put anything in it. An empty value, or one over 64
  // bytes, falls back to the socket's address.
  if (services.settings.trustFront &&
      (req.remote_addr == "127.0.0.1" || req.remote_addr == "::1")) {
    const std::string forwarded = req.get_header_value("X-Real-IP");
    if (!forwarded.empty() && forwarded.size() <= 64)
      return forwarded;
  }
  return req.remote_addr;
}

void refuse(int status, std::string message) {
  // The throw unwinds the handler up to Api::wrap. Refusal does not derive from std::exception, so
  // a handler that catches std::exception on the way does not swallow it.
  throw Refusal{status, std::move(message)};
}

void refuseFor(int status, std::string message, int retryAfterSeconds) {
  throw Refusal{status, std::move(message), retryAfterSeconds};
}

void sendJson(httplib::Response &res, int status, const Json &body) {
  res.status = status;
  // A body that is not an object gets the end iterator, which skips the translation below.
  const auto message = body.is_object() ? body.find("message") : body.end();
  if (AnswerLanguage::current() != Language::Arabic && message != body.end() &&
      message->is_string()) {
    // The body is const, so the translated message goes into a copy; Arabic answers avoid that
    // cost.
    Json translated = body;
    translated["message"] = inLanguage(message->get<std::string>(), AnswerLanguage::current());
    // The replace handler writes U+FFFD for bytes that are not valid UTF-8. The default handler
    // would throw, and this function also runs inside catch blocks.
    res.set_content(translated.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json; charset=utf-8");
    return;
  }
  res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                  "application/json; charset=utf-8");
}

void sendOk(httplib::Response &res, Json body, int status) {
  // Json keeps insertion order, so "success" comes first. A "success" key in the given body would
  // overwrite the value set here.
  Json answer = {{"success", true}};
  for (auto &[key, value] : body.items())
    answer[key] = std::move(value);
  sendJson(res, status, answer);
}

Json Call::body(std::size_t limit) const {
  if (req.body.size() > limit)
    refuse(413, kTooLarge);
  // This has to come before the parse, since the parser is what the depth limit protects.
  if (nestedTooDeeply(req.body))
    refuse(400, kNotJson);
  // The last argument turns parse exceptions off: malformed text gives a discarded value and ends
  // as a 400, not as the wrapper's 500.
  Json parsed = Json::parse(req.body, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object())
    refuse(400, kNotJson);
  return parsed;
}

httplib::Server::Handler Api::wrap(Handler handler, Access access) {
  // The lambda stays with the server and captures this, so the Api object must live as long as its
  // routes can be called.
  return [this, handler = std::move(handler), access](const httplib::Request &req,
                                                      httplib::Response &res) {
    // Declared outside the try so that it still stands in the catch blocks, where sendJson asks
    // for the current language.
    const AnswerLanguage language(languageOf(req));
    try {
      // Taken inside the try, so a storage error thrown here is answered like one from the
      // handler. The lease is destroyed before a catch block runs.
      auto lease = m_services.database.acquire();
      Call call{req, res, m_services, *lease};
      if (access != Access::Public) {
        std::optional<std::string> token = bearerToken(req);
        // The query parameter is read only when the header gave no token and the route allows it.
        if (!token && access == Access::BearerOrQueryToken && req.has_param("token"))
          token = req.get_param_value("token");
        std::optional<store::Session> session;
        if (token)
          session = store::findSession(*lease, *token, m_services.sessions);
        // A missing token and a token without a session get the same answer.
        if (!session)
          refuse(401, kUnauthorized);
        call.accountId = session->accountId;
        call.sessionDigest = std::move(session->digest);
      }
      handler(call);
    } catch (const Refusal &refusal) {
      Json answer = {{"success", false}, {"message", refusal.message}};
      // Zero means there is no waiting time to tell, so both the field and the header are left
      // out.
      if (refusal.retryAfterSeconds > 0) {
        answer["retry_after"] = refusal.retryAfterSeconds;
        res.set_header("Retry-After", std::to_string(refusal.retryAfterSeconds));
      }
      sendJson(res, refusal.status, answer);
    } catch (const store::DbError &error) {
      std::fprintf(stderr, "storage error on %s %s: %s\n", loggable(req.method).c_str(),
                   loggable(req.path).c_str(), error.what());
      const auto [status, message] = storageRefusal(error);
      sendJson(res, status, {{"success", false}, {"message", message}});
    } catch (const std::exception &error) {
      std::fprintf(stderr, "failure on %s %s: %s\n", loggable(req.method).c_str(),
                   loggable(req.path).c_str(), error.what());
      sendJson(res, 500, {{"success", false}, {"message", kInternal}});
    }
    // Placed after the try, so error answers pass through it as well as the handler's own.
    compressJson(req, res);
  };
}

// The registrations differ only in the server method they call. Access defaults to Bearer, so a
// route is public only when it says so.
void Api::get(const std::string &pattern, Handler handler, Access access) {
  m_server.Get(pattern, wrap(std::move(handler), access));
}
void Api::post(const std::string &pattern, Handler handler, Access access) {
  m_server.Post(pattern, wrap(std::move(handler), access));
}
void Api::put(const std::string &pattern, Handler handler, Access access) {
  m_server.Put(pattern, wrap(std::move(handler), access));
}
void Api::del(const std::string &pattern, Handler handler, Access access) {
  m_server.Delete(pattern, wrap(std::move(handler), access));
}

void Api::patch(const std::string &pattern, Handler handler, Access access) {
  m_server.Patch(pattern, wrap(std::move(handler), access));
}
void Api::options(const std::string &pattern, Handler handler, Access access) {
  m_server.Options(pattern, wrap(std::move(handler), access));
}

void installFallbacks(httplib::Server &server) {
  server.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request &req, httplib::Response &res) {
        // httplib also calls this for error answers that the wrapper has already written; those
        // keep their body.
        if (!res.body.empty())
          return httplib::Server::HandlerResponse::Unhandled;
        const AnswerLanguage language(languageOf(req));
        // Statuses below 500 other than 404 and 413 end at the message for an invalid request.
        const char *message = res.status == 404   ? kUnknownPath
                              : res.status == 413 ? kTooLarge
                              : res.status >= 500 ? kInternal
                                                  : kNotJson;
        sendJson(res, res.status, {{"success", false}, {"message", message}});
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_exception_handler(
      [](const httplib::Request &req, httplib::Response &res, std::exception_ptr) {
        // Reached by what passes the wrapper's catch blocks, such as a thrown value that is
        // neither a Refusal nor a std::exception.
        const AnswerLanguage language(languageOf(req));
        sendJson(res, 500, {{"success", false}, {"message", kInternal}});
      });
}

bool Fields::has(const char *key) const {
  return m_object.contains(key);
}

bool Fields::isNull(const char *key) const {
  // A missing key and an explicit null count alike here; has() tells them apart.
  auto it = m_object.find(key);
  return it == m_object.end() || it->is_null();
}

const Json &Fields::at(const char *key) const {
  // Only a missing key is refused here. A null is returned, and the typed readers then refuse it
  // as a bad field.
  auto it = m_object.find(key);
  if (it == m_object.end())
    missingField(key);
  return *it;
}

void Fields::badField(const char *key) {
  refuse(422, std::string("قيمة الحقل غير صالحة: ") + key);
}

void Fields::missingField(const char *key) {
  refuse(422, std::string("الحقل مطلوب: ") + key);
}

std::int64_t Fields::integer(const char *key, std::int64_t min, std::int64_t max,
                             const std::string &rangeMessage) const {
  const Json &value = at(key);
  // The test is on the stored type: 3 passes, while 3.0 is a floating-point value and is refused.
  if (!value.is_number_integer())
    badField(key);
  // Parsed non-negative integers are held as unsigned. Without this check 9223372036854775808
  // would turn negative in the conversion below and could land inside the range.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX)
    refuse(422, rangeMessage);
  const auto number = value.get<std::int64_t>();
  if (number < min || number > max)
    refuse(422, rangeMessage);
  return number;
}

std::optional<std::int64_t> Fields::optionalInteger(const char *key) const {
  if (isNull(key))
    return std::nullopt;
  const Json &value = at(key);
  // There is no range message to give here, so a number too large for int64 is reported as a bad
  // field.
  if (!value.is_number_integer() ||
      (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX))
    badField(key);
  return value.get<std::int64_t>();
}

double Fields::number(const char *key, double min, double max,
                      const std::string &rangeMessage) const {
  const Json &value = at(key);
  if (!value.is_number())
    badField(key);
  const double number = value.get<double>();
  // NaN compares false with both bounds and would pass them, hence the separate test.
  if (!std::isfinite(number) || number < min || number > max)
    refuse(422, rangeMessage);
  return number;
}

bool Fields::boolean(const char *key) const {
  const Json &value = at(key);
  if (!value.is_boolean())
    badField(key);
  return value.get<bool>();
}

std::string Fields::string(const char *key, std::size_t maxChars, bool allowEmpty) const {
  const Json &value = at(key);
  if (!value.is_string())
    badField(key);
  const auto &text = value.get_ref<const std::string &>();
  // Trimming only decides whether the text counts as empty; the text is returned as it came. The
  // limit applies to the untrimmed text, in characters and not bytes.
  if ((!allowEmpty && trim(text).empty()) || utf8Length(text) > maxChars)
    badField(key);
  return text;
}

std::optional<std::string> Fields::optionalString(const char *key, std::size_t maxChars) const {
  if (isNull(key))
    return std::nullopt;
  // allowEmpty keeps its default here, so an empty string is returned as a value and not as
  // nullopt.
  return string(key, maxChars);
}

std::size_t utf8Length(std::string_view text) {
  std::size_t count = 0;
  // Continuation bytes look like 10xxxxxx and are passed over: the pair D8 A3 counts once, for D8.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80)
      ++count;
  return count;
}

namespace {

// The length of the blank or invisible character `text` starts with (0: none): ASCII blanks, and
// the Unicode spaces, zero-width characters and direction marks that show nothing on their own.
std::size_t blankAtStart(std::string_view text) {
  if (text.empty())
    return 0;
  const auto c = static_cast<unsigned char>(text[0]);
  if (c == ' ' || (c >= '\t' && c <= '\r'))
    return 1;
  // No valid multi-byte character starts below C2, and a lone last byte cannot be decoded.
  if (c < 0xC2 || text.size() < 2)
    return 0;
  const auto c1 = static_cast<unsigned char>(text[1]);
  if (c == 0xC2)
    return c1 == 0xA0 || c1 == 0xAD ? 2 : 0; // no-break space, soft hyphen
  if (c < 0xE0 || text.size() < 3)
    return 0;
  // The three bytes give 4, 6 and 6 bits: E2 80 8B becomes 0x2000 + 0 + 0x0B = U+200B, the
  // zero-width space.
  const std::uint32_t code = (std::uint32_t(c & 0x0F) << 12) | (std::uint32_t(c1 & 0x3F) << 6) |
                             std::uint32_t(static_cast<unsigned char>(text[2]) & 0x3F);
  const bool invisible = code == 0x115F || code == 0x1160 || code == 0x180E ||
                         (code >= 0x2000 && code <= 0x200F) || (code >= 0x2028 && code <= 0x202F) ||
                         (code >= 0x205F && code <= 0x206F) || code == 0x3000 || code == 0x3164 ||
                         code == 0xFEFF || code == 0xFFA0;
  // A lead byte of F0 or more starts a four-byte character, so its first three bytes must not be
  // taken for a whole one.
  return invisible && c < 0xF0 ? 3 : 0;
}

// The length of the blank or invisible character `text` ends with (0: none).
std::size_t blankAtEnd(std::string_view text) {
  std::size_t start = text.size();
  // Steps back to the last character's lead byte. Three steps are enough, as blankAtStart
  // recognises nothing longer than three bytes.
  for (int back = 0; back < 3 && start > 0; ++back) {
    --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80)
      break;
  }
  const std::size_t length = blankAtStart(text.substr(start));
  // The match must reach exactly to the end of the text, otherwise bytes after it would be cut as
  // well.
  return start + length == text.size() ? length : 0;
}

} // namespace

std::string trim(std::string_view text) {
  // Each pass drops one character, so mixed runs of blanks go too. A text of nothing but blanks
  // ends empty, where both helpers return 0 and the loops stop.
  while (const std::size_t n = blankAtStart(text))
    text.remove_prefix(n);
  while (const std::size_t n = blankAtEnd(text))
    text.remove_suffix(n);
  return std::string(text);
}

} // namespace halcyte::http

namespace halcyte::http {

std::string loggable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    // Escaping the backslash keeps a literal \x0a in a request distinct from an escaped newline.
    // Bytes from 0x80 up stay as they are, so UTF-8 text remains readable.
    if (byte < 0x20 || byte == 0x7F || c == '\\') {
      static const char digits[] = "0123456789abcdef";
      out += "\\x";
      // High half first: a newline, 0x0A, gives digits 0 and a.
      out += digits[byte >> 4];
      out += digits[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

} // namespace halcyte::http
