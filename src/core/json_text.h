#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// The text form of a JSON value as screens show it: strings unchanged, integers in decimal,
// reals in their shortest round-trip form always with a decimal point ("0.0", "12.5", "25.0").
QString textForm(const nlohmann::ordered_json &value);

// The shortest decimal text that reads back to the same double, with at least one digit after
// the point.
QString realText(double value);
