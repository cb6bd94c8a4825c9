/*
 * Builds JSON text straight into one output string, without a document tree. Before each key or
 * value a shared step decides on the comma, using a stack with one flag per open container and a
 * mark left by the last key. Strings are escaped and their UTF-8 checked on the way. Nothing
 * checks the nesting, so callers must pair begin with end and write a key before each object
 * value.
 */
#include "routes/json_writer.h"

#include <charconv>

namespace halcyte::http {

namespace {

// Length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not one.
std::size_t utf8Sequence(std::string_view text) {
  // Reads the first byte unchecked, so the text must not be empty.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
  // C0 and C1 are left out because they could only start overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0)
      low = 0xA0; // no overlong forms
    else if (lead == 0xED)
      high = 0x9F; // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0)
      low = 0x90;
    else if (lead == 0xF4)
      high = 0x8F; // nothing above U+10FFFF
  } else {
    return 0;
  }
  // The size test comes first so that byte(1) is never read past the end.
  if (text.size() < length || byte(1) < low || byte(1) > high)
    return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80)
      return 0;
  return length;
}

} // namespace

// For {"a":1,"b":2}, key a finds the object empty and adds no comma, the 1 only clears the key
// mark, and key b finds it filled and adds one. At top level the stack is empty and nothing is
// added.
void JsonWriter::beforeValue() {
  if (m_afterKey) {
    m_afterKey = false;
    return;
  }
  if (!m_empty.empty()) {
    if (!m_empty.back())
      m_out += ',';
    m_empty.back() = false;
  }
}

void JsonWriter::open(char bracket) {
  // Must precede the push, so that the comma is judged by the parent and not by the new container.
  beforeValue();
  m_out += bracket;
  m_empty.push_back(true);
}

void JsonWriter::close(char bracket) {
  m_out += bracket;
  // Popping an empty stack is undefined, so a container must be open.
  m_empty.pop_back();
}

JsonWriter &JsonWriter::beginObject() {
  open('{');
  return *this;
}
JsonWriter &JsonWriter::endObject() {
  close('}');
  return *this;
}
JsonWriter &JsonWriter::beginArray() {
  open('[');
  return *this;
}
JsonWriter &JsonWriter::endArray() {
  close(']');
  return *this;
}

JsonWriter &JsonWriter::key(std::string_view name) {
  beforeValue();
  escaped(name);
  m_out += ':';
  m_afterKey = true;
  return *this;
}

JsonWriter &JsonWriter::string(std::string_view text) {
  beforeValue();
  escaped(text);
  return *this;
}

JsonWriter &JsonWriter::integer(std::int64_t number) {
  beforeValue();
  // The longest value, the smallest 64-bit number, takes 20 characters with its sign. to_chars
  // adds no terminator, hence the append up to result.ptr.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  m_out.append(digits, result.ptr);
  return *this;
}

JsonWriter &JsonWriter::boolean(bool value) {
  beforeValue();
  m_out += value ? "true" : "false";
  return *this;
}

JsonWriter &JsonWriter::null() {
  beforeValue();
  m_out += "null";
  return *this;
}

void JsonWriter::escaped(std::string_view text) {
  static const char *const hex = "0123456789abcdef";
  m_out += '"';
  std::size_t plain = 0; // start of the run of bytes that are copied as they are
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      // A valid sequence joins the plain run whole; otherwise its first byte falls through to be
      // replaced.
      if (const std::size_t length = utf8Sequence(text.substr(i))) {
        i += length;
        continue;
      }
    }
    // Flushes the run before the special byte, keeping the output in order.
    m_out.append(text.data() + plain, i - plain);
    switch (c) {
    case '"':
      m_out += "\\\"";
      break;
    case '\\':
      m_out += "\\\\";
      break;
    case '\n':
      m_out += "\\n";
      break;
    case '\r':
      m_out += "\\r";
      break;
    case '\t':
      m_out += "\\t";
      break;
    case '\b':
      m_out += "\\b";
      break;
    case '\f':
      m_out += "\\f";
      break;
    default:
      if (c < 0x20) {
        m_out += "\\u00";
        m_out += hex[c >> 4];
        m_out += hex[c & 0xF];
      } else {
        m_out += "\xEF\xBF\xBD"; // U+FFFD for a byte that starts no valid sequence
      }
    }
    // Only one byte is consumed, so those after a broken one are examined afresh.
    plain = ++i;
  }
  m_out.append(text.data() + plain, text.size() - plain);
  m_out += '"';
}

} // namespace halcyte::http
