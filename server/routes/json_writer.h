#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halcyte::http {

// Writes JSON text straight into one string, for answers that are asked for often and are made
// of many small objects (the batch list): no tree of values to build, copy and walk again.
// Strings are written as UTF-8; bytes that are not valid UTF-8 become U+FFFD, as in sendJson.
class JsonWriter {
public:
  JsonWriter &beginObject();
  JsonWriter &endObject();
  JsonWriter &beginArray();
  JsonWriter &endArray();
  JsonWriter &key(std::string_view name);
  JsonWriter &string(std::string_view text);
  JsonWriter &integer(std::int64_t number);
  JsonWriter &boolean(bool value);
  JsonWriter &null();

  const std::string &text() const { return m_out; }
  std::string take() { return std::move(m_out); }

private:
  void beforeValue();
  void open(char bracket);
  void close(char bracket);
  void escaped(std::string_view text);

  std::string m_out;
  std::vector<bool> m_empty; // per open object or array: nothing written in it yet
  bool m_afterKey = false;
};

} // namespace halcyte::http
