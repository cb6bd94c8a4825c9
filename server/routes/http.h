#pragma once

#include "store/accounts.h"
#include "store/database.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace halcyte {

class GenerationQueue;
class HashGate;
class LoginThrottle;
struct ServerSettings;

using Json = nlohmann::ordered_json;

namespace http {

constexpr std::size_t kMaxJsonBody = 1 << 20;
constexpr std::size_t kMaxPictureBody = 10 << 20;

// The most body a request to `target` may send, counted as it arrives: more is refused before it
// is kept. Chunk framing is counted too, hence the margin.
std::size_t bodyLimitFor(std::string_view method, std::string_view target);

// A refusal of the request: answered as {"success": false, "message": message}.
struct Refusal {
  int status;
  std::string message;
  int retryAfterSeconds = 0; // also sent as `retry_after` and in Retry-After when set
};
[[noreturn]] void refuse(int status, std::string message);
[[noreturn]] void refuseFor(int status, std::string message, int retryAfterSeconds);

void sendJson(httplib::Response &res, int status, const Json &body);
void sendOk(httplib::Response &res, Json body, int status = 200);

// What every handler may use: the shared parts of the running service.
struct Services {
  store::Database &database;
  GenerationQueue &generation;
  const ServerSettings &settings;
  HashGate &hashes;
  LoginThrottle &loginThrottle;
  store::SessionPolicy sessions;
  // Scheme, host and port under which this server is reached, e.g. https://127.0.0.1:8443.
  std::string publicBase;
};

struct Call {
  const httplib::Request &req;
  httplib::Response &res;
  Services &services;
  store::Connection &db;
  std::int64_t accountId = 0; // 0 on the routes that need no session
  std::string sessionDigest;  // of the caller's session token, on the routes that need one

  // The request body as a JSON object; refuses anything else.
  Json body(std::size_t limit = kMaxJsonBody) const;
  std::string pathPart(std::size_t index) const { return req.matches[index].str(); }
  // The client's address: the front's word for it when the service trusts its front.
  std::string clientAddress() const;
};

enum class Access { Public, Bearer, BearerOrQueryToken };

// Registers routes so that every one of them gets the same session check, the same refusal
// format and no unhandled exception.
class Api {
public:
  using Handler = std::function<void(Call &)>;
  Api(httplib::Server &server, Services &services) : m_server(server), m_services(services) {}

  void get(const std::string &pattern, Handler handler, Access access = Access::Bearer);
  void post(const std::string &pattern, Handler handler, Access access = Access::Bearer);
  void put(const std::string &pattern, Handler handler, Access access = Access::Bearer);
  void del(const std::string &pattern, Handler handler, Access access = Access::Bearer);
  void patch(const std::string &pattern, Handler handler, Access access = Access::Bearer);
  void options(const std::string &pattern, Handler handler, Access access = Access::Bearer);

  Services &services() { return m_services; }

private:
  httplib::Server::Handler wrap(Handler handler, Access access);
  httplib::Server &m_server;
  Services &m_services;
};

// Installs the answers for unknown paths, oversized bodies and failures outside any handler.
void installFallbacks(httplib::Server &server);

// Typed reading of a request object; each failure is a 422 refusal with an Arabic message.
class Fields {
public:
  explicit Fields(const Json &object) : m_object(object) {}

  bool has(const char *key) const;
  bool isNull(const char *key) const;
  std::int64_t integer(const char *key, std::int64_t min, std::int64_t max,
                       const std::string &rangeMessage) const;
  std::optional<std::int64_t> optionalInteger(const char *key) const;
  double number(const char *key, double min, double max, const std::string &rangeMessage) const;
  bool boolean(const char *key) const;
  std::string string(const char *key, std::size_t maxChars, bool allowEmpty = true) const;
  std::optional<std::string> optionalString(const char *key, std::size_t maxChars) const;
  const Json &at(const char *key) const;

  [[noreturn]] static void badField(const char *key);
  [[noreturn]] static void missingField(const char *key);

private:
  const Json &m_object;
};

// Counts Unicode characters of valid UTF-8 text.
std::size_t utf8Length(std::string_view text);
// Blanks and characters that show nothing (zero-width, direction marks) cut from both ends.
std::string trim(std::string_view text);
// Text for the log: control bytes, DEL and the backslash written as \xNN, so that a request
// cannot start a line of its own or send the terminal escape sequences.
std::string loggable(std::string_view text);

} // namespace http
} // namespace halcyte
