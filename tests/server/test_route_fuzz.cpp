// Request fuzzing: mutated JSON bodies against every route that takes one. The server must answer
// each with a status below 500 and stay up. Without arguments this is the short CTest run; for
// a long one:
//   build/tests/server/test_server_route_fuzz --requests 20000 [--seed N]
#include "server_harness.h"

#include <QCoreApplication>
#include <QTest>

#include <httplib.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Sends mutated requests to one running server and counts what goes wrong. main() signs in, fills
// a table of routes with bodies meant to be accepted, then sends a few fixed deep-nesting bodies
// and after them random ones: the lottery picks a route, mutate() damages its body, and the answer
// is tallied. No answer or a status of 500 and up is a finding, and any finding makes the exit
// status 1. The loop also keeps the password and token current, because mutated requests can
// change the one and end the other.
struct Route {
  std::string method;
  std::string path;
  Json body; // a body the route accepts
  bool bearer = true;
  int weight = 2; // the password routes hash on every call and get fewer requests
};

struct Options {
  long requests = 1500;
  unsigned long long seed = 0x48414C43;
  std::string saveDir; // where the bodies of findings go, when set
};

struct Sent {
  std::string route;
  int status = 0;
  std::string body;
};

// A value of another kind than the one it replaces.
Json otherValue(std::mt19937_64 &rng) {
  // Fifteen cases and the default share 16 draws, so each kind comes up about once in 16.
  switch (rng() % 16) {
  case 0:
    return nullptr;
  case 1:
    return true;
  case 2:
    return 0;
  case 3:
    return -1;
  case 4:
    return std::numeric_limits<std::int64_t>::min();
  case 5:
    return std::numeric_limits<std::uint64_t>::max();
  case 6:
    return 1e308;
  case 7:
    return -0.0;
  case 8:
    return 0.5;
  case 9:
    return "";
  case 10:
    return "   ";
  case 11:
    return std::string(rng() % 4096 + 1, 'x');
  case 12:
    return Json::array();
  case 13:
    return Json::array({1, "a", nullptr, Json::object()});
  case 14:
    return Json::object({{"a", Json::object({{"b", Json::array({1})}})}});
  default:
    return "١٢٣ ج.س <script>'\"\\";
  }
}

// Raw text for a placeholder string: things the JSON tree itself cannot hold.
std::string rawValue(std::mt19937_64 &rng) {
  static const std::vector<std::string> bytes = {
      "\"\xC3\x28\"",       // broken two-byte sequence
      "\"\xFF\xFE\xFD\"",   // bytes that never occur in UTF-8
      "\"\xC0\xAF\"",       // overlong slash
      "\"\xED\xA0\x80\"",   // an encoded surrogate
      "\"\\ud800\"",        // a lone surrogate escape
      "\"\\udc00\\ud800\"", // surrogates in the wrong order
      "\"a\\u0000b\"",      // NUL inside a string
      "\"\\x41\"",          // an escape JSON does not have
      "1" + std::string(400, '0'),
      "1e999999",
      "-1e-999999",
      "-0",
      "0x10",
      "NaN",
      "Infinity",
      "01",
      "1.",
      ".5",
      "+1",
      "tru",
      "\"" + std::string(300000, 'A') + "\"",
  };
  // The three extra draws stand for the depths. With 21 texts pick runs from 0 to 23: 21 gives 64
  // levels, 22 gives 5000 and 23 gives 400000.
  const auto pick = rng() % (bytes.size() + 3);
  if (pick < bytes.size())
    return bytes[pick];
  // Deep nesting, from a few levels to enough to overflow a recursive reader.
  static const std::size_t depths[] = {64, 5000, 400000};
  const std::size_t depth = depths[pick - bytes.size()];
  const bool arrays = rng() % 2;
  std::string text;
  // An object level costs six bytes, five to open and one to close, so 400000 levels make
  // 2,400,001 bytes with the 1 in the middle.
  text.reserve(depth * 6 + 2);
  for (std::size_t i = 0; i < depth; ++i)
    text += arrays ? "[" : "{\"a\":";
  text += "1";
  for (std::size_t i = 0; i < depth; ++i)
    text += arrays ? "]" : "}";
  return text;
}

// Falls back to "x" for an empty object, as in the body of /dashboard/reset, since there is no
// entry to pick. Callers then add that key, or erase nothing.
std::string randomKey(const Json &object, std::mt19937_64 &rng) {
  if (!object.is_object() || object.empty())
    return "x";
  auto it = object.begin();
  std::advance(it, static_cast<long>(rng() % object.size()));
  return it.key();
}

// One mutated body from a template.
std::string mutate(const Json &base, std::mt19937_64 &rng) {
  Json body = base;
  const std::string marker = "\x01raw\x01";
  bool usedMarker = false;
  const int edits = 1 + int(rng() % 3);
  for (int i = 0; i < edits; ++i) {
    const std::string key = randomKey(body, rng);
    switch (rng() % 6) {
    case 0:
      body[key] = otherValue(rng);
      break;
    case 1:
      body.erase(key);
      break;
    case 2:
      body["extra_" + std::to_string(rng() % 100)] = otherValue(rng);
      break;
    case 3:
      body[key] = marker;
      usedMarker = true;
      break;
    case 4:
      // Integers move by -1, 0 or +1, so a length of 8 goes out as 7, 8 or 9.
      if (body.contains(key) && body[key].is_number_integer())
        body[key] = body[key].get<std::int64_t>() + std::int64_t(rng() % 3) - 1;
      else
        body[key] = otherValue(rng);
      break;
    default:
      if (body.contains(key) && body[key].is_string())
        body[key] = body[key].get<std::string>() + std::string(rng() % 2000, 'z');
      else
        body[key] = otherValue(rng);
      break;
    }
  }
  std::string text = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (usedMarker) {
    const std::string quoted = "\"" + std::string("\\u0001raw\\u0001") + "\"";
    // Each marker gets its own raw value. The search goes on from the same place, which ends only
    // because no raw text contains the marker.
    for (std::size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at))
      text.replace(at, quoted.size(), rawValue(rng));
  }
  // Damage the text itself now and then.
  switch (rng() % 10) {
  case 0:
    if (!text.empty())
      text.resize(rng() % text.size()); // truncated
    break;
  case 1:
    for (int i = 0, n = 1 + int(rng() % 8); i < n && !text.empty(); ++i)
      text[rng() % text.size()] = char(rng() % 256); // stray bytes
    break;
  case 2:
    if (text.size() > 1) { // the same key twice
      const std::string key = randomKey(base, rng);
      // Goes in front of the last character, the closing brace, so {"count":1} can become
      // {"count":1,"count":NaN}. The key comes from base and so repeats one in the text, unless an
      // edit erased it or base is empty.
      text.insert(text.size() - 1, ",\"" + key + "\":" + rawValue(rng));
    }
    break;
  case 3: {
    static const std::vector<std::string> notObjects = {
        "",   " ", "null", "[]", "[{}]",     "\"text\"",
        "42", "{", "}",    "{}", "{\"a\":}", "\xEF\xBB\xBF{}"};
    text = notObjects[rng() % notObjects.size()];
    break;
  }
  case 4:
    text = "\xEF\xBB\xBF" + text; // a byte-order mark in front
    break;
  default:
    break;
  }
  return text;
}

// Makes any bytes printable on one line. The backslash is escaped as well, so a \x0A in the output
// means a newline byte and not four typed characters. The limit counts input bytes; 200 of them
// can print as 800 characters.
std::string excerpt(const std::string &text, std::size_t limit = 200) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += char(c);
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    }
  }
  if (text.size() > limit)
    out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

bool parseOptions(int argc, char **argv, Options &options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--requests" && i + 1 < argc)
      options.requests = std::stol(argv[++i]);
    else if (arg == "--seed" && i + 1 < argc)
      options.seed = std::stoull(argv[++i]);
    else if (arg == "--save" && i + 1 < argc)
      options.saveDir = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--requests N] [--seed N] [--save DIR]\n", argv[0]);
      return false;
    }
  }
  return true;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  Options options;
  if (!parseOptions(argc, argv, options))
    return 2;

  ServerProcess server;
  QString why;
  if (!server.start({}, &why)) {
    std::fprintf(stderr, "route fuzz: the server did not start: %s\n", qPrintable(why));
    return 1;
  }
  std::string password = kDemoPassword;
  std::string token = server.login("demo", password);
  if (token.empty()) {
    std::fprintf(stderr, "route fuzz: the demo account refused the sign-in\n");
    return 1;
  }
  const Answer routers = server.get(kApi + "/routers", token);
  const Answer services = server.get(kApi + "/services", token);
  std::int64_t routerId = 1, serviceId = 1;
  if (routers.success() && !routers.json["data"].empty())
    routerId = routers.json["data"][0].value("id", std::int64_t(1));
  if (services.success() && !services.json["data"].empty())
    serviceId = services.json["data"][0].value("id", std::int64_t(1));

  const Json service = {
      {"name", "Fuzz"},           {"speed_limit", "1M/1M"},    {"validity_days", 1},
      {"validity_unit", "days"},  {"validity_type", "uptime"}, {"price", 5.0},
      {"data_limit_mb", nullptr}, {"router_ids", {routerId}}};
  std::vector<Route> routes = {
      {"POST", kApi + "/login", {{"username", "demo"}, {"password", password}}, false, 1},
      {"POST",
       kApi + "/change-password",
       {{"old_password", password},
        {"new_password", password},
        {"new_password_confirmation", password}},
       true,
       1},
      {"POST",
       kApi + "/cards/generate",
       {{"count", 1},
        {"router_id", routerId},
        {"service_id", serviceId},
        {"username_length", 8},
        {"password_length", 8},
        {"username_type", "numbers"},
        {"is_username_only", true},
        {"prefix", ""}}},
      {"POST", kApi + "/batches/delete", {{"batch_number", "B-1"}}},
      {"POST", kApi + "/services", service},
      {"PUT", kApi + "/services/" + std::to_string(serviceId), service},
      {"POST", kApi + "/dashboard/reset", Json::object()},
      {"POST", kApi + "/change-currency", {{"country", "مصر"}, {"currency", "EGP"}}},
      {"POST",
       kApi + "/print-settings",
       {{"custom_title", "WiFi Card"},
        {"accent_color", "#C2410C"},
        {"show_password", true},
        {"show_logo", false},
        {"qr_enabled", true},
        {"show_price", false},
        {"template_type", "default"},
        {"background_image", nullptr},
        {"pos_title_x", 0.5},
        {"pos_title_y", 0.1},
        {"pos_user_x", 0.5},
        {"pos_user_y", 0.4},
        {"pos_pass_x", 0.5},
        {"pos_pass_y", 0.6},
        {"pos_qr_x", 0.8},
        {"pos_qr_y", 0.8},
        {"pos_price_x", 0.2},
        {"pos_price_y", 0.8}}},
      {"POST",
       kApi + "/hotspot-settings",
       {{"router_id", routerId},
        {"template_id", 0},
        {"is_username_only", true},
        {"primary_color", "ff18ffff"},
        {"welcome_text", "أهلاً"},
        {"contact_phone", "01000000000"},
        {"logo_url", ""}}},
      {"POST",
       kApi + "/remote-devices",
       {{"router_id", std::to_string(routerId)},
        {"name", "cam"},
        {"local_ip", "10.0.0.9"},
        {"local_port", 8080}}},
  };
  std::vector<std::size_t> lottery;
  for (std::size_t i = 0; i < routes.size(); ++i)
    lottery.insert(lottery.end(), std::size_t(routes[i].weight), i);

  httplib::SSLClient client("127.0.0.1", server.port());
  client.set_ca_cert_path(server.caFile().toStdString().c_str());
  client.enable_server_certificate_verification(true);
  client.set_keep_alive(true);
  client.set_read_timeout(60, 0);

  // Known hard cases first, on the route that needs no session: a body nested far deeper than
  // any real one and then broken, which once overflowed the server's stack.
  std::vector<std::pair<Route *, std::string>> fixedCases;
  for (const std::size_t depth : {64, 65, 100000, 400000}) {
    const std::string open(depth, '['), close(depth, ']');
    fixedCases.emplace_back(&routes[0], "{\"x\":" + open + close + ",\"password\":1" +
                                            std::string(400, '0') + "}");
    fixedCases.emplace_back(&routes[0], "{\"x\":" + open + close + "}");
  }

  std::mt19937_64 rng(options.seed);
  std::map<std::string, std::map<int, long>> tally; // route → status class → count
  long sent = 0, findings = 0;
  std::vector<Sent> recent;
  // QProcess learns that the server ended only from its event loop.
  const auto serverAlive = [&server] {
    QCoreApplication::processEvents();
    return server.running();
  };
  const long total = options.requests + long(fixedCases.size());
  for (long n = 0; n < total && serverAlive(); ++n) {
    const bool fixed = std::size_t(n) < fixedCases.size();
    Route &route =
        fixed ? *fixedCases[std::size_t(n)].first : routes[lottery[rng() % lottery.size()]];
    const std::string body = fixed ? fixedCases[std::size_t(n)].second : mutate(route.body, rng);
    httplib::Headers headers = {{"Accept", "application/json"}};
    if (route.bearer)
      headers.emplace("Authorization", "Bearer " + token);
    const char *type = rng() % 20 == 0 ? "text/plain" : "application/json";
    auto result = route.method == "PUT" ? client.Put(route.path, headers, body, type)
                                        : client.Post(route.path, headers, body, type);
    if (!result) { // a closed keep-alive connection: once more on a fresh one
      client.stop();
      result = route.method == "PUT" ? client.Put(route.path, headers, body, type)
                                     : client.Post(route.path, headers, body, type);
    }
    ++sent;
    const int status = result ? result->status : 0;
    tally[route.method + " " + route.path][status / 100] += 1;
    if (status == 0) {
      // Ended at once if it was this request that ended it; while it lives, the wait runs out.
      if (QTest::qWaitFor([&] { return !serverAlive(); }, 500)) {
        // The request that ended it may be this one or one just before that was answered.
        std::printf("the server stopped; the last requests, oldest first:\n");
        for (const Sent &earlier : recent)
          std::printf("  %s -> %d: %s\n", earlier.route.c_str(), earlier.status,
                      excerpt(earlier.body).c_str());
      }
    }
    recent.push_back({route.method + " " + route.path, status, body});
    if (recent.size() > 4)
      recent.erase(recent.begin());
    if (status == 0 || status >= 500) {
      ++findings;
      if (!options.saveDir.empty()) {
        const std::string file = options.saveDir + "/finding-" + std::to_string(findings);
        if (std::FILE *out = std::fopen(file.c_str(), "wb")) {
          std::fprintf(out, "%s %s\n", route.method.c_str(), route.path.c_str());
          std::fwrite(body.data(), 1, body.size(), out);
          std::fclose(out);
        }
      }
      if (findings <= 20)
        std::printf("finding: %s %s -> %s\n  body: %s\n", route.method.c_str(), route.path.c_str(),
                    status ? std::to_string(status).c_str() : "no answer", excerpt(body).c_str());
    }
    // A password that a mutation happened to change, and sessions it ended.
    if (status == 200 && route.path.ends_with("/change-password")) {
      const Json sentBody = Json::parse(body, nullptr, false);
      if (sentBody.is_object() && sentBody.contains("new_password") &&
          sentBody["new_password"].is_string())
        password = sentBody["new_password"].get<std::string>();
      routes[0].body["password"] = password;
      for (const char *key : {"old_password", "new_password", "new_password_confirmation"})
        routes[1].body[key] = password;
    }
    if (status == 401 && route.bearer) {
      token = server.login("demo", password);
      if (token.empty()) {
        std::printf("route fuzz: the demo account no longer signs in\n");
        ++findings;
        break;
      }
    }
  }

  const bool alive = serverAlive();
  std::printf("route fuzz: seed %llu, %ld requests sent to %zu routes\n", options.seed, sent,
              routes.size());
  for (const auto &[name, classes] : tally) {
    std::printf("  %-40s", name.c_str());
    for (const auto &[cls, count] : classes)
      std::printf(" %s:%ld", cls ? (std::to_string(cls) + "xx").c_str() : "none", count);
    std::printf("\n");
  }
  if (!alive) {
    ++findings;
    std::printf("the server is no longer running:\n%s\n", server.errorOutput().constData());
  }
  std::printf("route fuzz: %ld finding(s)\n", findings);
  return findings == 0 ? 0 : 1;
}
