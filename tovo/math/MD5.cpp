/*
 * Computes MD5 digests incrementally and turns them into upper-case hex text. Numbers are reduced
 * to little-endian bytes and go through Update, which gathers input into 64-byte blocks and hands
 * each full one to Transform, where it is mixed into the four state words. Final pads through the
 * same Update, so it changes the counters and state and has to be the last call. Two free helpers
 * build on the class, while MD5HexBufferQt takes its digest from Qt and shares only the hex
 * formatting.
 */
#include "tovo/math/MD5.h"

#include <QCryptographicHash>
#include <cstring>

namespace Tovo::Math {

namespace {

// n must lie in 1 to 31, since a shift of a 32-bit value by 32 is undefined; the rounds use 4 to
// 23.
inline std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Assembling the word from single bytes gives the same result on any host byte order and needs no
// alignment of p.
inline std::uint32_t LoadLittleEndian(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

inline void StoreLittleEndian(std::uint32_t value, unsigned char* p) {
  p[0] = static_cast<unsigned char>(value);
  p[1] = static_cast<unsigned char>(value >> 8);
  p[2] = static_cast<unsigned char>(value >> 16);
  p[3] = static_cast<unsigned char>(value >> 24);
}

// One step of a round: a = b + ((a + f(b, c, d) + x + t) <<< s).
#define MD5_STEP(f, a, b, c, d, x, t, s)                                                       \
  a += f(b, c, d) + (x) + (t);                                                                 \
  a = RotateLeft(a, s) + (b)

// Bitwise choice: where a bit of x is 1 the result takes y, elsewhere z, because z ^ (y ^ z) is y.
inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return z ^ (x & (y ^ z));
}
// The same choice with z as the selector: x where z is 1, y where it is 0.
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return y ^ (z & (x ^ y));
}
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return y ^ (x | ~z);
}

// The high nibble comes first, so byte 0x3F becomes "3F" and 16 bytes give exactly 32 characters.
QByteArray HexText(const unsigned char digest[16]) {
  static const char digits[] = "0123456789ABCDEF";
  QByteArray text(32, '0');
  for (int k = 0; k < 16; ++k) {
    text[2 * k] = digits[digest[k] >> 4];
    text[2 * k + 1] = digits[digest[k] & 0x0F];
  }
  return text;
}

} // namespace

MD5::MD5() : state{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u}, buffer{} {}

// Between calls, buffer holds the total byte count modulo 64 pending bytes, so the count doubles
// as the write position. With 60 bytes pending and 10 arriving, 4 complete the block, Transform
// runs, and the other 6 start the next block.
void MD5::Update(const void* data, std::size_t length) {
  // Returning early also keeps a null pointer with zero length away from memcpy.
  if (length == 0)
    return;
  const unsigned char* input = static_cast<const unsigned char*>(data);
  const std::size_t buffered = countLow & 63u;
  // Adding in 64 bits carries an overflow of the low word into countHigh.
  const std::uint64_t count =
      ((std::uint64_t(countHigh) << 32) | countLow) + static_cast<std::uint64_t>(length);
  countLow = static_cast<std::uint32_t>(count);
  countHigh = static_cast<std::uint32_t>(count >> 32);

  std::size_t used = 0;
  if (buffered != 0) {
    const std::size_t room = 64 - buffered;
    // Input that does not fill the block is only stored; Transform must see complete blocks.
    if (length < room) {
      std::memcpy(buffer + buffered, input, length);
      return;
    }
    std::memcpy(buffer + buffered, input, room);
    Transform(buffer);
    used = room;
  }
  // Full blocks are hashed straight from the input without a copy. used never exceeds length here,
  // so the unsigned difference cannot wrap.
  for (; length - used >= 64; used += 64)
    Transform(input + used);
  std::memcpy(buffer, input + used, length - used);
}

void MD5::UpdateByte(int value) {
  const unsigned char byte = static_cast<unsigned char>(value);
  Update(&byte, 1);
}

void MD5::UpdateInt(int value) {
  unsigned char bytes[4];
  StoreLittleEndian(static_cast<std::uint32_t>(value), bytes);
  Update(bytes, 4);
}

void MD5::UpdateFloat(float value) {
  // The stored digests use value × 1000 truncated toward zero. Out-of-range products (and NaN)
  // have no defined int; they feed the value x86 produces for them (0x80000000).
  const double scaled = static_cast<double>(value) * 1000.0;
  // The lower bound is one below the smallest int because truncation goes toward zero:
  // -2147483648.5 still becomes -2147483648. In the ordinary case 1.5 gives 1500, fed as the bytes
  // DC 05 00 00.
  const int truncated = (scaled > -2147483649.0 && scaled < 2147483648.0)
                            ? static_cast<int>(scaled)
                            : static_cast<int>(0x80000000u);
  UpdateInt(truncated);
}

void MD5::Final(unsigned char digest[16]) {
  unsigned char bits[8];
  // The bit count has to be saved before padding, as the Update calls below advance the counters.
  // Multiplying by 8 pushes the top three bits of countLow out, and the next line moves them into
  // the high word.
  StoreLittleEndian(countLow << 3, bits);
  StoreLittleEndian((countHigh << 3) | (countLow >> 29), bits + 4);

  static const unsigned char padding[64] = {0x80};
  const std::size_t buffered = countLow & 63u;
  // Padding ends 8 bytes short of a block boundary and is at least one byte long. With 3 bytes
  // pending it adds 53 to reach 56; with 60 pending it adds 60 to reach 120, using an extra block.
  // The longest case, 56 pending, takes all 64 bytes of the array.
  Update(padding, buffered < 56 ? 56 - buffered : 120 - buffered);
  // These 8 bytes complete the block, so Update runs Transform a last time before state is read
  // out.
  Update(bits, 8);
  for (int k = 0; k < 4; ++k)
    StoreLittleEndian(state[k], digest + 4 * k);
}

void MD5::Transform(const unsigned char block[64]) {
  std::uint32_t x[16];
  for (int k = 0; k < 16; ++k)
    x[k] = LoadLittleEndian(block + 4 * k);
  // The rounds work on copies because the old state is added back at the end.
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

  // The register names rotate from step to step instead of the values being moved. This round
  // takes the words in order; the later ones step through them by 5, 3 and 7 modulo 16, so each
  // round uses every word once. Order, constants and shifts all affect the digest.
  MD5_STEP(F, a, b, c, d, x[0], 0xd76aa478, 7);
  MD5_STEP(F, d, a, b, c, x[1], 0xe8c7b756, 12);
  MD5_STEP(F, c, d, a, b, x[2], 0x242070db, 17);
  MD5_STEP(F, b, c, d, a, x[3], 0xc1bdceee, 22);
  MD5_STEP(F, a, b, c, d, x[4], 0xf57c0faf, 7);
  MD5_STEP(F, d, a, b, c, x[5], 0x4787c62a, 12);
  MD5_STEP(F, c, d, a, b, x[6], 0xa8304613, 17);
  MD5_STEP(F, b, c, d, a, x[7], 0xfd469501, 22);
  MD5_STEP(F, a, b, c, d, x[8], 0x698098d8, 7);
  MD5_STEP(F, d, a, b, c, x[9], 0x8b44f7af, 12);
  MD5_STEP(F, c, d, a, b, x[10], 0xffff5bb1, 17);
  MD5_STEP(F, b, c, d, a, x[11], 0x895cd7be, 22);
  MD5_STEP(F, a, b, c, d, x[12], 0x6b901122, 7);
  MD5_STEP(F, d, a, b, c, x[13], 0xfd987193, 12);
  MD5_STEP(F, c, d, a, b, x[14], 0xa679438e, 17);
  MD5_STEP(F, b, c, d, a, x[15], 0x49b40821, 22);

  MD5_STEP(G, a, b, c, d, x[1], 0xf61e2562, 5);
  MD5_STEP(G, d, a, b, c, x[6], 0xc040b340, 9);
  MD5_STEP(G, c, d, a, b, x[11], 0x265e5a51, 14);
  MD5_STEP(G, b, c, d, a, x[0], 0xe9b6c7aa, 20);
  MD5_STEP(G, a, b, c, d, x[5], 0xd62f105d, 5);
  MD5_STEP(G, d, a, b, c, x[10], 0x02441453, 9);
  MD5_STEP(G, c, d, a, b, x[15], 0xd8a1e681, 14);
  MD5_STEP(G, b, c, d, a, x[4], 0xe7d3fbc8, 20);
  MD5_STEP(G, a, b, c, d, x[9], 0x21e1cde6, 5);
  MD5_STEP(G, d, a, b, c, x[14], 0xc33707d6, 9);
  MD5_STEP(G, c, d, a, b, x[3], 0xf4d50d87, 14);
  MD5_STEP(G, b, c, d, a, x[8], 0x455a14ed, 20);
  MD5_STEP(G, a, b, c, d, x[13], 0xa9e3e905, 5);
  MD5_STEP(G, d, a, b, c, x[2], 0xfcefa3f8, 9);
  MD5_STEP(G, c, d, a, b, x[7], 0x676f02d9, 14);
  MD5_STEP(G, b, c, d, a, x[12], 0x8d2a4c8a, 20);

  MD5_STEP(H, a, b, c, d, x[5], 0xfffa3942, 4);
  MD5_STEP(H, d, a, b, c, x[8], 0x8771f681, 11);
  MD5_STEP(H, c, d, a, b, x[11], 0x6d9d6122, 16);
  MD5_STEP(H, b, c, d, a, x[14], 0xfde5380c, 23);
  MD5_STEP(H, a, b, c, d, x[1], 0xa4beea44, 4);
  MD5_STEP(H, d, a, b, c, x[4], 0x4bdecfa9, 11);
  MD5_STEP(H, c, d, a, b, x[7], 0xf6bb4b60, 16);
  MD5_STEP(H, b, c, d, a, x[10], 0xbebfbc70, 23);
  MD5_STEP(H, a, b, c, d, x[13], 0x289b7ec6, 4);
  MD5_STEP(H, d, a, b, c, x[0], 0xeaa127fa, 11);
  MD5_STEP(H, c, d, a, b, x[3], 0xd4ef3085, 16);
  MD5_STEP(H, b, c, d, a, x[6], 0x04881d05, 23);
  MD5_STEP(H, a, b, c, d, x[9], 0xd9d4d039, 4);
  MD5_STEP(H, d, a, b, c, x[12], 0xe6db99e5, 11);
  MD5_STEP(H, c, d, a, b, x[15], 0x1fa27cf8, 16);
  MD5_STEP(H, b, c, d, a, x[2], 0xc4ac5665, 23);

  MD5_STEP(I, a, b, c, d, x[0], 0xf4292244, 6);
  MD5_STEP(I, d, a, b, c, x[7], 0x432aff97, 10);
  MD5_STEP(I, c, d, a, b, x[14], 0xab9423a7, 15);
  MD5_STEP(I, b, c, d, a, x[5], 0xfc93a039, 21);
  MD5_STEP(I, a, b, c, d, x[12], 0x655b59c3, 6);
  MD5_STEP(I, d, a, b, c, x[3], 0x8f0ccc92, 10);
  MD5_STEP(I, c, d, a, b, x[10], 0xffeff47d, 15);
  MD5_STEP(I, b, c, d, a, x[1], 0x85845dd1, 21);
  MD5_STEP(I, a, b, c, d, x[8], 0x6fa87e4f, 6);
  MD5_STEP(I, d, a, b, c, x[15], 0xfe2ce6e0, 10);
  MD5_STEP(I, c, d, a, b, x[6], 0xa3014314, 15);
  MD5_STEP(I, b, c, d, a, x[13], 0x4e0811a1, 21);
  MD5_STEP(I, a, b, c, d, x[4], 0xf7537e82, 6);
  MD5_STEP(I, d, a, b, c, x[11], 0xbd3af235, 10);
  MD5_STEP(I, c, d, a, b, x[2], 0x2ad7d2bb, 15);
  MD5_STEP(I, b, c, d, a, x[9], 0xeb86d391, 21);

  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

#undef MD5_STEP

QByteArray MD5HexBuffer(const void* data, std::size_t length) {
  // The buffer is fed as many times as it has bytes: the lock digests stored in study files
  // were made this way, so the repetition is part of the file format.
  MD5 md5;
  // The bytes hashed grow with the square of the length: 8 bytes are fed 8 times, 64 in all.
  for (std::size_t k = 0; k < length; ++k)
    md5.Update(data, length);
  unsigned char digest[16];
  md5.Final(digest);
  return HexText(digest);
}

QByteArray MD5HexString(const QByteArray& text) {
  return MD5HexBuffer(text.constData(), static_cast<std::size_t>(text.size()));
}

// Feeds the buffer once, so its text matches MD5HexBuffer only for lengths 0 and 1, where that
// function does not repeat either. The two are not interchangeable.
QByteArray MD5HexBufferQt(const void* data, std::size_t length) {
  QCryptographicHash hash(QCryptographicHash::Md5);
  // QCryptographicHash takes an int length; feed large buffers in pieces.
  const char* bytes = static_cast<const char*>(data);
  while (length > 0) {
    const std::size_t piece = length < (1u << 30) ? length : (1u << 30);
    hash.addData(bytes, static_cast<int>(piece));
    bytes += piece;
    length -= piece;
  }
  const QByteArray digest = hash.result();
  return HexText(reinterpret_cast<const unsigned char*>(digest.constData()));
}

} // namespace Tovo::Math
