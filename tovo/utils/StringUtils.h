#pragma once
// Text conversions and the counted strings stored inside binary streams (study and model files).
//
// Wide stream string:  u32 n (code points), then n x u32 UCS-4 code points (little-endian).
// 8-bit stream string: u32 n (bytes), then n bytes.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace Tovo::Utils::StringUtils {

/// The codec of 8-bit text in files unless the caller names another.
constexpr const char* kDefault8BitCodec = "Windows-1252";

/// Writes the wide stream string; true.
bool WriteWStringToStream(std::ostream& stream, const std::wstring& text);

/// Reads a wide stream string; false (text empty, stream failed) when the count exceeds the bytes left.
bool ReadWStringFromStream(std::istream& stream, std::wstring& text);

/// 4 + 4 x the text's length.
std::uint64_t WStringStreamSize(const std::wstring& text);

/// Writes the 8-bit stream string (u32 byte count, then the bytes); true.
bool WriteStringToStream(std::ostream& stream, const std::string& text);

/// Same as WriteStringToStream (the name some callers use).
inline bool WriteStdStringToStream(std::ostream& stream, const std::string& text) { return WriteStringToStream(stream, text); }

/// 4 + the string's byte length.
std::uint64_t StringStreamSize(const std::string& text);

/// Same as StringStreamSize (the name some callers use).
inline std::uint64_t StdStringStreamSize(const std::string& text) { return StringStreamSize(text); }

/// Reads an 8-bit stream string as raw bytes; false (text empty, stream failed) on a short read.
bool ReadBytesStringFromStream(std::istream& stream, std::string& text);

/// Same as ReadBytesStringFromStream (the name some callers use).
inline bool ReadStdStringFromStream(std::istream& stream, std::string& text) { return ReadBytesStringFromStream(stream, text); }

/// Reads a u32 count and then that many bytes of 8-bit text (see ReadStringFromStream).
bool ReadCountedStringFromStream(std::istream& stream, std::wstring& text,
                                 const char* codec = kDefault8BitCodec);

/// Reads length bytes of 8-bit text, decodes them up to the first zero byte; false and one log
/// line when the stream holds fewer bytes.
bool ReadStringFromStream(std::istream& stream, std::uint64_t length, std::wstring& text,
                          const char* codec = kDefault8BitCodec);

/// Decodes 8-bit text in the given codec (default Windows-1252).
std::wstring FromLocal8Bit(const std::string& text, const char* codec = kDefault8BitCodec);

/// Encodes wide text in the given 8-bit codec; characters the codec lacks become "?".
std::string ToLocal8Bit(const std::wstring& text, const char* codec = kDefault8BitCodec);

/// UTF-8 of the text up to its first zero character.
std::string ToUtf8(const std::wstring& text);

/// The value with the given number of decimals, in the default locale's notation.
std::string FloatToString(double value, int decimals);

/// The value with the given number of decimals, in the default locale's notation.
std::wstring FloatToWString(double value, int decimals);

} // namespace Tovo::Utils::StringUtils
