#pragma once

#include "core/api_result.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

class DecodingError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

namespace Decoding {

// application/json without a charset → UTF-8; a known charset → that charset; anything else →
// ISO-8859-1. Throws DecodingError on bytes the chosen charset rejects.
QString charsetDecode(const QByteArray &contentType, const QByteArray &body);

// UTF-8 whatever the headers say. Throws DecodingError on malformed bytes.
QString utf8Decode(const QByteArray &body);

// Parses JSON text; throws (nlohmann's own exception) when it is not JSON, DecodingError when it
// nests deeper than any answer does.
nlohmann::ordered_json parseJson(const QString &text);

// Parses JSON text that must be an object; throws DecodingError for any other value.
ApiResult parseObject(const QString &text);

} // namespace Decoding
