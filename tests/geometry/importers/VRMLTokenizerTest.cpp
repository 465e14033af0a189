// The VRML token reader's list counter against the same list read token by token.

#include "tovo/geometry/importers/VRMLTokenizer.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace Tovo::Test {
namespace {

using Tokenizer = Geometry::Importers::VRMLImporter::Tokenizer;

// What a reader of the list and of the text after it sees: whether the "]" came before the end
// of the text, the entries before it, where the next token starts and every token after it.
struct ListReading {
    bool closed = false;
    std::size_t entries = 0;
    Tokenizer::Mark after;
    std::vector<std::string> rest;
};

// Reads the list of entries of three tokens either with the counter or token by token: an
// entry's first token is "]" at the end of the list, any other token is one of its values.
ListReading Read(const QByteArray& text, bool commaIsSpace, bool counter)
{
    QByteArray bytes = text;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Tokenizer tokenizer(buffer);
    tokenizer.SetCommentLines(true);
    tokenizer.SetCommaIsSpace(commaIsSpace);
    ListReading reading;
    if (counter) {
        reading.closed = tokenizer.CountListEntries(3, reading.entries);
    } else {
        for (;;) {
            const std::string_view first = tokenizer.NextToken();
            if (first == "]") {
                reading.closed = true;
                break;
            }
            if (first.empty() && !tokenizer.HasMoreInput())
                break;
            tokenizer.NextToken();
            tokenizer.NextToken();
            ++reading.entries;
        }
    }
    reading.after = tokenizer.GetMark();
    while (tokenizer.HasMoreInput())
        reading.rest.emplace_back(tokenizer.NextToken());
    return reading;
}

// Whether the list was closed.
bool ExpectSameReading(const QByteArray& text, bool commaIsSpace)
{
    const ListReading byTokens = Read(text, commaIsSpace, false);
    const ListReading counted = Read(text, commaIsSpace, true);
    EXPECT_EQ(counted.closed, byTokens.closed);
    // A list that the text ends in is refused, whatever was counted.
    if (!byTokens.closed)
        return false;
    EXPECT_EQ(counted.entries, byTokens.entries);
    EXPECT_EQ(counted.after.line, byTokens.after.line);
    EXPECT_EQ(counted.after.position, byTokens.after.position);
    EXPECT_EQ(counted.after.end, byTokens.after.end);
    EXPECT_EQ(counted.rest, byTokens.rest);
    return true;
}

TEST(VrmlTokenizer, CountsAListAsItsTokensReadOneByOne)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"points on lines", "0 0 0,\n 1 0 0,\n\t1 1 0\r\n .5 -.5 1e-3 ] } after [ 1 2 ]\n"},
        {"comment lines and blank lines", "1 2 3\n# 4 5 ] 6\n\n   \n\r\n7 8 9 ] rest"},
        {"a comment line last is read", "1 2 3\n# 4 ]"},
        {"a comment line last with its line end", "1 2 3\n# ] 4 5\n"},
        {"a hash within a line is a token", "1 2 3 # ] 5 ] tail"},
        {"a bracket inside an entry is a value", "1 2 ] 3 4 5 6 ] tail"},
        {"words and quoted strings are tokens", "1 abc2 \"x ] y\" 3e4x \"open ] 5\n6 7 8 ] tail"},
        {"numbers glued to other characters", "1{2}3 [4]5 ]6 7 8 9 ] tail"},
        {"the text ends in the list", "1 2 3\n4 5"},
        {"the text ends right at the bracket", "1 2 3 ]"},
        {"an empty list", "] 1 2"},
        {"a long line of numbers", QByteArray("1.25 -2.5 3e+2, ").repeated(500) + "] tail"},
        {"a long line of numbers then a word", QByteArray("1.25 -2.5 3e+2, ").repeated(500) + "end 1 2 ] tail"},
    };
    for (const bool commaIsSpace : {true, false}) {
        for (const auto& [name, text] : cases) {
            SCOPED_TRACE(std::string(name) + (commaIsSpace ? ", commas as space" : ", commas as tokens"));
            ExpectSameReading(text, commaIsSpace);
        }
    }
}

// Several megabytes of lines, most of them plain numbers and a few of anything a list may meet,
// so that the counter's many-lines-at-a-time passes meet them at every place of its blocks and
// across the reads of the file.
TEST(VrmlTokenizer, CountsALongListOfMixedLinesAsItsTokensReadOneByOne)
{
    const char* const plain[] = {"0.5 1.5 2.5,", "  -1e-3\t+2E5 .25", "7 8 9", "", "\r", "1 2 3 4 5 6 7 8 9 10 11 12"};
    const char* const other[] = {"# a comment ] line", "abc 1 2", "\"a ] string\" 3", "1 # 2", "{ 1 2 }", "x1 2 3"};
    std::mt19937 random(7);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QByteArray text;
        while (text.size() < (3 << 20)) {
            const bool isPlain = random() % 1000 != 0;
            text += isPlain ? plain[random() % std::size(plain)] : other[random() % std::size(other)];
            if (random() % 50 == 0)
                text += QByteArray("4.5 6 7 ").repeated(static_cast<int>(random() % 100));
            text += '\n';
        }
        // Three brackets in a row: one of them begins an entry.
        text += "1 2 3 ] ] ] } tail\n";
        EXPECT_TRUE(ExpectSameReading(text, true));
    }
}

} // namespace
} // namespace Tovo::Test
