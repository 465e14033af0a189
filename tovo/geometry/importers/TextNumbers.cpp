/*
 * Turns tokens into numbers with std::from_chars, which ignores the locale, and accepts a token
 * only when the conversion consumed all of it. Names and comments go through the local 8-bit
 * decoding instead.
 */
#include "tovo/geometry/importers/TextNumbers.h"

#include "tovo/utils/StringUtils.h"

#include <charconv>

namespace Tovo::Geometry::Importers {

std::wstring Decode(const QByteArray& bytes)
{
    return Decode(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::wstring Decode(std::string_view bytes)
{
    return Utils::StringUtils::FromLocal8Bit(std::string(bytes));
}

float ParseFloat(std::string_view token)
{
    bool ok = false;
    return ParseFloat(token, ok);
}

float ParseFloat(std::string_view token, bool& ok)
{
    // std::from_chars accepts a leading "-" but no "+".
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // "1e99" is out of range but wholly consumed, so ok is true and the result 0; "2.5x" stops at
    // the "x", so ok is false.
    ok = !token.empty() && error != std::errc::invalid_argument && end == token.data() + token.size();
    if (error != std::errc() || end != token.data() + token.size())
        return 0.0f;
    return value;
}

int64_t ParseInteger(std::string_view token, bool& ok)
{
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    ok = !token.empty() && error == std::errc() && end == token.data() + token.size();
    return ok ? value : 0;
}

} // namespace Tovo::Geometry::Importers
