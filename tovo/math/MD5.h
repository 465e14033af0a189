#pragma once
// Incremental MD5 digest (RFC 1321) with the program's fixed encodings of numbers.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace Tovo::Math {

/// MD5 digest, fed incrementally. Used once: construct, feed, Final (Final does not reset).
class MD5 {
public:
  /// Initial state, nothing fed.
  MD5();
  virtual ~MD5() = default;

  /// Feeds length bytes.
  void Update(const void* data, std::size_t length);
  /// Feeds the low byte of value.
  void UpdateByte(int value);
  /// Feeds the four bytes of value, least significant first.
  void UpdateInt(int value);
  /// Feeds the int of value × 1000 (formed in double, truncated toward zero) as UpdateInt does.
  void UpdateFloat(float value);
  /// Pads, appends the bit count and writes the 16-byte digest.
  void Final(unsigned char digest[16]);

private:
  /// The RFC 1321 compression function on one 64-byte block.
  void Transform(const unsigned char block[64]);

  std::uint32_t countLow = 0;
  std::uint32_t countHigh = 0;
  std::uint32_t state[4];
  unsigned char buffer[64];
};

/// Upper-case hex digest ("%02X" per byte) of the buffer fed `length` times in a row (the password-lock digest of study
/// files); an empty buffer gives the digest of no input.
QByteArray MD5HexBuffer(const void* data, std::size_t length);

/// MD5HexBuffer of the bytes of text.
QByteArray MD5HexString(const QByteArray& text);

/// Hex text of the plain MD5 of the buffer (upload lists).
QByteArray MD5HexBufferQt(const void* data, std::size_t length);

} // namespace Tovo::Math
