#pragma once
// Numbers and texts of the text mesh formats: a token is a number only when all of it is one.

#include <QByteArray>

#include <cstdint>
#include <string>
#include <string_view>

namespace Tovo::Geometry::Importers {

/// The token as a float (a leading "+" allowed); 0 when the token is not wholly a number or is
/// out of the float range.
float ParseFloat(std::string_view token);
/// As ParseFloat; ok false when the token is not wholly a number (a number out of the float
/// range is one, and reads as 0).
float ParseFloat(std::string_view token, bool& ok);

/// A name or comment of a text file, in the local 8-bit encoding.
std::wstring Decode(const QByteArray& bytes);
std::wstring Decode(std::string_view bytes);
/// The token as a signed decimal (a leading "+" or "-" allowed); ok false and 0 when it is not
/// wholly one or does not fit 64 bits.
int64_t ParseInteger(std::string_view token, bool& ok);

} // namespace Tovo::Geometry::Importers
