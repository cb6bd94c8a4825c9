#include "core/api/decoding.h"

#include <QList>
#include <QStringDecoder>

namespace {

// The charset parameter of a Content-Type value, lower-cased and unquoted, or empty.
QByteArray charsetParameter(const QByteArray &contentType) {
  const auto parts = contentType.split(';');
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QByteArray part = parts[i].trimmed();
    const qsizetype eq = part.indexOf('=');
    if (eq < 0 || part.left(eq).trimmed().toLower() != "charset")
      continue;
    QByteArray value = part.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
      value = value.mid(1, value.size() - 2);
    return value.toLower();
  }
  return {};
}

QString decodeWith(QStringDecoder &decoder, const QByteArray &body, const char *name) {
  QString text = decoder.decode(body);
  if (decoder.hasError())
    throw DecodingError(std::string("Malformed ") + name + " data in the answer");
  return text;
}

// Answers nest a few levels. Copying or printing a JSON value recurses once per level, so an
// answer nested a hundred thousand deep would overflow the stack of whoever reads it.
constexpr int kMaxDepth = 256;

void checkDepth(const QByteArray &utf8) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : utf8) {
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
        throw DecodingError("The answer is nested too deeply");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

} // namespace

namespace Decoding {

QString charsetDecode(const QByteArray &contentType, const QByteArray &body) {
  const QByteArray mediaType = contentType.split(';').first().trimmed().toLower();
  const QByteArray charset = charsetParameter(contentType);
  if (charset.isEmpty()) {
    if (mediaType == "application/json")
      return utf8Decode(body);
    return QString::fromLatin1(body);
  }
  // The const char* constructor goes through ICU and so knows windows-1256 and friends.
  QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
  if (!decoder.isValid())
    return QString::fromLatin1(body);
  return decodeWith(decoder, body, charset.constData());
}

QString utf8Decode(const QByteArray &body) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  return decodeWith(decoder, body, "UTF-8");
}

nlohmann::ordered_json parseJson(const QString &text) {
  const QByteArray utf8 = text.toUtf8();
  checkDepth(utf8);
  return nlohmann::ordered_json::parse(utf8.constBegin(), utf8.constEnd());
}

ApiResult parseObject(const QString &text) {
  ApiResult value = parseJson(text);
  if (!value.is_object())
    throw DecodingError("The answer is not a JSON object");
  return value;
}

} // namespace Decoding
