#pragma once
// PropertyValue: the value of one named property of a drawable object, as the property bar reads and
// edits it: a 32-bit int (flags, choices, counts, colour references 0x00BBGGRR), a 32-bit float
// (measures, transparencies) or a UTF-8 text.
//
// The conversions below are the only ones the named properties use. Each answers nothing when the
// value cannot be had in the wanted type, and the property then keeps its old value.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

using PropertyValue = std::variant<int, float, std::string>;

namespace PropertyConv {

// An int: an int as it is; a finite float truncated toward zero when it fits an int; a text that is
// a whole decimal number (optional sign, surrounding spaces allowed) that fits an int.
std::optional<int> ToInt(const PropertyValue& v);
// A float: an int or a finite float; a text that is a finite decimal number.
std::optional<float> ToFloat(const PropertyValue& v);
// A colour reference: an int's 32-bit pattern; a text in decimal or "0x" hexadecimal that fits 32
// bits. Floats are not colours.
std::optional<uint32_t> ToColorRef(const PropertyValue& v);
// A text: a text as it is; an int or a float in its shortest decimal form.
std::optional<std::string> ToText(const PropertyValue& v);

}  // namespace PropertyConv
