#include "tovo/zebris/Zebris.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/math/Vector.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/StringUtils.h"

#include <QDebug>
#include <QFile>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace Tovo::Zebris {

namespace {

// The longest token kept; the rest of a longer token is consumed and dropped, so one huge
// "word" in a damaged file never needs more memory than this.
constexpr std::size_t MaxTokenLength = 4096;

// Number of columns of one data row.
constexpr int RowColumns = 28;

// Number of calibration values after "Calibr".
constexpr int CalibrationValues = 24;

// Whitespace-separated tokens of a byte stream (the "C" locale's blanks, whatever the machine
// locale says). Bytes are taken through the stream in blocks, which turns a read error of its
// buffer (a folder, a failing disk) into its bad state instead of an exception. A NUL byte never
// belongs to a recording's text: it ends the text there (a file padded or overwritten with zeros
// keeps what came before, and gigabytes of zeros cost one block).
class TokenReader {
public:
    explicit TokenReader(std::istream& stream) : m_Stream(stream), m_Block(BlockSize)
    {
        m_Next = m_End = m_Block.data();
    }

    // The next token (cut to MaxTokenLength); false at the end of the text or on a read error.
    bool Next(std::string& token)
    {
        token.clear();
        for (;;) {
            while (m_Next < m_End && IsBlank(*m_Next))
                ++m_Next;
            if (m_Next < m_End)
                break;
            if (!Fill())
                return false;
        }
        if (*m_Next == '\0') {
            EndAtNul();
            return false;
        }
        for (;;) {
            const char* start = m_Next;
            m_Next = FindBreak(m_Next, m_End);
            const std::size_t room = MaxTokenLength - std::min(token.size(), MaxTokenLength);
            token.append(start, std::min(room, static_cast<std::size_t>(m_Next - start)));
            if (m_Next < m_End || !Fill())
                return true;
        }
    }

    // Where a NUL byte ended the text, counted from the start of the stream; -1 when none did.
    std::int64_t NulOffset() const { return m_NulOffset; }

private:
    static constexpr std::size_t BlockSize = 1 << 20;

    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

    // The first blank or NUL in [from, end), or end. Runs of 64 bytes are tested sixteen bytes a
    // lane (the compiler's vector registers).
    static const char* FindBreak(const char* from, const char* end)
    {
        while (end - from >= 64 && !HasBreak(from))
            from += 64;
        while (from < end && *from != '\0' && !IsBlank(*from))
            ++from;
        return from;
    }

    using Lane = unsigned char __attribute__((vector_size(16)));

    // Whether the 64 bytes hold a blank (0x20, 0x09..0x0D) or a NUL.
    static bool HasBreak(const char* bytes)
    {
        Lane lanes[4];
        std::memcpy(lanes, bytes, sizeof lanes);
        Lane hit = {};
        for (const Lane& lane : lanes)
            hit |= reinterpret_cast<Lane>(lane == 0x20) | reinterpret_cast<Lane>(lane == 0) |
                   reinterpret_cast<Lane>(static_cast<Lane>(lane - 9) < 5);
        std::uint64_t halves[2];
        std::memcpy(halves, &hit, sizeof halves);
        return (halves[0] | halves[1]) != 0;
    }

    // Reads the next block; false when nothing more comes.
    bool Fill()
    {
        if (m_NulOffset >= 0)
            return false;
        m_Start += m_End - m_Block.data();
        m_Stream.read(m_Block.data(), static_cast<std::streamsize>(m_Block.size()));
        const std::streamsize got = m_Stream.gcount();
        m_Next = m_Block.data();
        m_End = m_Next + std::max<std::streamsize>(got, 0);
        return got > 0;
    }

    void EndAtNul()
    {
        m_NulOffset = m_Start + (m_Next - m_Block.data());
        m_End = m_Next;
    }

    std::istream& m_Stream;
    std::vector<char> m_Block;
    const char* m_Next = nullptr;
    const char* m_End = nullptr;
    std::int64_t m_Start = 0; // stream offset of the block's first byte
    std::int64_t m_NulOffset = -1;
};

// Splits an optional sign off the token; false when no digit or point follows it.
bool SplitSign(const std::string& token, const char*& begin, bool& negative)
{
    begin = token.data();
    const char* end = begin + token.size();
    negative = false;
    if (begin != end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    return begin != end && ((*begin >= '0' && *begin <= '9') || *begin == '.');
}

// The float the token starts with (decimal, the point as separator in every locale); 0 when it
// does not start with a number or the number is beyond the float range.
float LeadingFloat(const std::string& token)
{
    const char* begin = nullptr;
    bool negative = false;
    if (!SplitSign(token, begin, negative))
        return 0.0f;
    float value = 0.0f;
    const auto result = std::from_chars(begin, token.data() + token.size(), value, std::chars_format::general);
    if (result.ec != std::errc())
        return 0.0f;
    return negative ? -value : value;
}

// The integer the token starts with (digits before any point); 0 when it does not start with
// digits or does not fit an int.
int LeadingInt(const std::string& token)
{
    const char* begin = nullptr;
    bool negative = false;
    if (!SplitSign(token, begin, negative))
        return 0;
    long long value = 0;
    const auto result = std::from_chars(begin, token.data() + token.size(), value);
    if (result.ec != std::errc())
        return 0;
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<int>(value);
}

// Reference point that each point key of the header fills.
int PointIndexOfKey(const std::string& key)
{
    if (key == "Left")
        return 0;
    if (key == "Right")
        return 1;
    if (key == "Static")
        return 2;
    if (key == "Infraorbital")
        return 5;
    if (key == "17")
        return 11;
    if (key == "27")
        return 12;
    return -1;
}

// Header keys of the texts, in file order; each text runs up to the next key of the list.
const char* const TextKeys[Zebris::TextCount] = {"Person", "Sex",    "Born",        "Code",
                                                 "HomePhone", "Record", "Application", "Creation"};

// Reference point that receives each group of three calibration values, in file order.
const int CalibrationPoints[CalibrationValues / 3] = {6, 7, 8, 13, 14, 15, 9, 10};

// Reads the header after its "Person" and the data rows after "Calibr".
class RecordingReader {
public:
    RecordingReader(Zebris& zebris, std::vector<Zebris::Frames>& recordings, bool& staticStored,
                    TokenReader& tokens, const char* codec)
        : m_Zebris(zebris), m_Recordings(recordings), m_StaticStored(staticStored), m_Tokens(tokens), m_Codec(codec)
    {
    }

    // The header, its current key starting as "Person"; the end of the stream ends it anywhere.
    void ReadHeader()
    {
        std::string key = TextKeys[Zebris::Person];
        for (;;) {
            const int text = TextIndexOfKey(key);
            const int point = PointIndexOfKey(key);
            bool more = false;
            if (text >= 0)
                more = ReadText(text, key);
            else if (point >= 0)
                more = ReadPoint(point, key);
            else if (key == "Calibr") {
                if (ReadCalibration())
                    ReadData(std::string(), false);
                return;
            } else
                more = m_Tokens.Next(key);
            if (!more)
                return;
        }
    }

    // Data rows until the end of the stream; with first, that token opens the first row.
    void ReadData(std::string token, bool first)
    {
        ZebrisFrame frame;
        int column = 0;
        int skip = 0;
        while (first || m_Tokens.Next(token)) {
            first = false;
            // The rest of a dropped row.
            if (skip > 0) {
                --skip;
                continue;
            }
            if (column == 0) {
                // "NaN" keeps the number of the row before.
                const int number = token == "NaN" ? frame.number : LeadingInt(token);
                frame = ZebrisFrame();
                frame.number = number;
            } else if (column == 1 && token == "NaN") {
                skip = RowColumns - 2;
                column = 0;
                continue;
            } else {
                SetColumn(frame, column, LeadingFloat(token));
            }
            if (++column < RowColumns)
                continue;
            column = 0;
            if (frame.number == 0)
                m_Recordings.emplace_back();
            // Rows before the first row numbered 0 belong to no examine record and are dropped.
            if (!m_Recordings.empty())
                m_Recordings.back().push_back(frame);
        }
        // A row cut short by the end of the file is dropped.
    }

private:
    static int TextIndexOfKey(const std::string& key)
    {
        for (int i = 0; i < Zebris::TextCount; ++i)
            if (key == TextKeys[i])
                return i;
        return -1;
    }

    // Column 1-27 of a row into the frame (the column layout of ZebrisFrame).
    static void SetColumn(ZebrisFrame& frame, int column, float value)
    {
        if (column >= 25) {
            frame.values[column - 25] = value;
            return;
        }
        // Columns 1-9 points 0-2, 10-18 points 5-7, 19-24 points 3-4.
        const int group = (column - 1) / 3;
        static constexpr int PointOfGroup[8] = {0, 1, 2, 5, 6, 7, 3, 4};
        Math::Point& point = frame.points[PointOfGroup[group]];
        float* coordinates[3] = {&point.x, &point.y, &point.z};
        *coordinates[(column - 1) % 3] = value;
    }

    // A text value up to its closing key (which becomes key); false at the end of the stream.
    bool ReadText(int text, std::string& key)
    {
        std::wstring value = m_Zebris.GetText(text);
        std::string token;
        const bool creation = text == Zebris::Creation;
        const char* closing = creation ? "Jaw" : TextKeys[text + 1];
        // The first token after "Creation" is not part of the text.
        bool ok = !creation || m_Tokens.Next(token);
        while (ok && (ok = m_Tokens.Next(token)) && token != closing)
            value += Utils::StringUtils::FromLocal8Bit(token, m_Codec);
        m_Zebris.SetText(text, value);
        if (ok)
            key = token;
        return ok;
    }

    // A point key's coordinates ("X", "Y", "Z" each followed by a number, any order); the first
    // other token becomes key. False at the end of the stream (the point read so far is kept).
    bool ReadPoint(int index, std::string& key)
    {
        Math::Point point;
        std::string token;
        bool ok = m_Tokens.Next(token);
        while (ok && (ok = m_Tokens.Next(token))) {
            float* coordinate = token == "X" ? &point.x : token == "Y" ? &point.y : token == "Z" ? &point.z : nullptr;
            if (!coordinate)
                break;
            std::string number;
            ok = m_Tokens.Next(number);
            if (ok)
                *coordinate = LeadingFloat(number);
        }
        StorePoint(index, point);
        if (ok)
            key = token;
        return ok;
    }

    void StorePoint(int index, const Math::Point& point)
    {
        // Only the first "Static" is kept.
        if (index == 2) {
            if (m_StaticStored)
                return;
            m_StaticStored = true;
        }
        m_Zebris.SetPoint(index, point);
    }

    // The 24 calibration values into their eight points; false when the stream ends first (the
    // values read so far are kept).
    bool ReadCalibration()
    {
        std::string token;
        for (int i = 0; i < CalibrationValues; ++i) {
            if (!m_Tokens.Next(token))
                return false;
            const int index = CalibrationPoints[i / 3];
            Math::Point point = m_Zebris.GetPoint(index);
            float* coordinates[3] = {&point.x, &point.y, &point.z};
            *coordinates[i % 3] = LeadingFloat(token);
            m_Zebris.SetPoint(index, point);
        }
        return true;
    }

    Zebris& m_Zebris;
    std::vector<Zebris::Frames>& m_Recordings;
    bool& m_StaticStored;
    TokenReader& m_Tokens;
    const char* m_Codec;
};

// p + offset as a vector.
Math::Vector Shifted(const Math::Point& p, const Math::Point& offset)
{
    return Math::Vector(p.x + offset.x, p.y + offset.y, p.z + offset.z);
}

bool IsUnit(const Math::Vector& v)
{
    const float length = v.Length();
    return std::isfinite(length) && std::fabs(length - 1.0f) < 1e-3f;
}

} // namespace

Zebris::Zebris() = default;

const std::wstring& Zebris::GetText(int index) const
{
    static const std::wstring empty;
    return index >= 0 && index < TextCount ? m_Texts[index] : empty;
}

void Zebris::SetText(int index, const std::wstring& text)
{
    if (index >= 0 && index < TextCount)
        m_Texts[index] = text;
}

Math::Point Zebris::GetPoint(int index) const
{
    return index >= 0 && index < PointCount ? m_Points[index] : Math::Point();
}

void Zebris::SetPoint(int index, const Math::Point& point)
{
    if (index >= 0 && index < PointCount)
        m_Points[index] = point;
}

bool Zebris::LoadFile(const std::wstring& path)
{
    std::ifstream file(QFile::encodeName(QString::fromStdWString(path)).toStdString(), std::ios::binary);
    if (!file.is_open()) {
        Utils::WriteLog("Zebris::LoadFile can't open file (1)");
        return false;
    }
    const std::string& codec = ApplicationSettings::Settings::Instance().TextCodec;
    if (!Read(file, codec.empty() ? Utils::StringUtils::kDefault8BitCodec : codec.c_str()))
        return false;
    TranslateSpace();
    return true;
}

bool Zebris::Read(std::istream& stream, const char* codec)
{
    m_StaticStored = false;
    m_Texts = {};
    m_Points = {};
    m_Recordings.clear();
    TokenReader tokens(stream);
    RecordingReader reader(*this, m_Recordings, m_StaticStored, tokens, codec);
    std::string first;
    if (tokens.Next(first)) {
        if (first == TextKeys[Person])
            reader.ReadHeader();
        else
            reader.ReadData(first, true);
    }
    if (stream.bad()) {
        Utils::WriteLog("Zebris::Read read error");
        return false;
    }
    const long long nul = tokens.NulOffset();
    for (const Frames& frames : m_Recordings)
        if (!frames.empty()) {
            if (nul >= 0)
                Utils::WriteLog("Zebris::Read the text ends at a NUL byte at offset %lld; the rest is dropped", nul);
            return true;
        }
    if (nul >= 0)
        Utils::WriteLog("Zebris::Read no recording frame before a NUL byte at offset %lld", nul);
    else
        Utils::WriteLog("Zebris::Read no recording frame");
    return false;
}

bool Zebris::TranslateSpace()
{
    const Math::Point k1 = m_Points[6];
    const Math::Point k2 = m_Points[7];
    const Math::Point k3 = m_Points[8];
    const Math::Point middle = k1 + (k2 - k1) * 0.5f;

    Math::Vector w = (k3 - k2).Cross(k1 - k2);
    w.Normalize();
    Math::Vector u = k3 - middle;
    u.Normalize();
    Math::Vector v = u.Cross(w);
    v.Normalize();
    // Coincident or collinear reference points give no axes: the points are then only shifted,
    // so an uncalibrated recording keeps its own coordinates.
    if (!IsUnit(u) || !IsUnit(v) || !IsUnit(w)) {
        u = Math::Vector(0.0f, 1.0f, 0.0f);
        v = Math::Vector(1.0f, 0.0f, 0.0f);
        w = Math::Vector(0.0f, 0.0f, 1.0f);
    }
    // The middle is added, not subtracted: the calibration's own convention.
    const auto transform = [&](const Math::Point& p) {
        const Math::Vector q = Shifted(p, middle);
        return Math::Point(v.Dot(q), u.Dot(q), w.Dot(q));
    };

    static const struct {
        const char* label;
        int a;
        int b;
    } distances[] = {{"17-27", 11, 12},   {"Inci-27", 15, 12}, {"Inci-17", 15, 11}, {"37-47", 13, 14},
                     {"17-47", 11, 14},   {"27-47", 12, 14},   {"17-37", 11, 13},   {"27-37", 12, 13},
                     {"Inci-37", 15, 13}, {"Inci-47", 15, 14}};
    for (const auto& distance : distances)
        qDebug("%s %f", distance.label, static_cast<double>(m_Points[distance.a].Distance(m_Points[distance.b])));

    m_Points[1] = transform(m_Points[6]);
    m_Points[0] = transform(m_Points[7]);
    m_Points[2] = transform(m_Points[8]);
    m_Points[3] = transform(m_Points[11]);
    m_Points[4] = transform(m_Points[12]);
    for (Frames& frames : m_Recordings)
        for (ZebrisFrame& frame : frames)
            for (Math::Point& point : frame.points)
                point = transform(point);
    return true;
}

} // namespace Tovo::Zebris
