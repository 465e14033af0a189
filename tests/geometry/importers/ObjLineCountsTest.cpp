// The OBJ reader's counting pass against counts taken line by line from the words of each line.

#include "tovo/geometry/importers/ObjLineCounts.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using Geometry::Importers::ObjLineCounts;

// What the counting pass should find in text: the lines cut at "\n", each line's words read by
// a string stream (white space " \t\v\f\r" between them).
struct Expected
{
    bool fits = true;
    std::vector<ObjLineCounts::Object> objects{1};
    bool mayHoldFaces = false;
};

Expected ExpectedCounts(const QByteArray& text, qint64 maxLineLength)
{
    Expected expected;
    bool anyVertex = false;
    // An object's faces name its own vertices: without one it has none.
    const auto endObject = [&expected] {
        ObjLineCounts::Object& object = expected.objects.back();
        if (object.vertices == 0)
            object.faces = 0;
        expected.mayHoldFaces = expected.mayHoldFaces || object.faces > 0;
    };
    for (const QByteArray& line : text.split('\n')) {
        if (line.size() > maxLineLength)
            return Expected{false, {}, false};
        std::istringstream stream(line.toStdString());
        std::vector<std::string> words;
        for (std::string word; stream >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        ObjLineCounts::Object& object = expected.objects.back();
        if (words[0] == "v") {
            anyVertex = true;
            ++object.vertices;
            if (words.size() >= 7)
                ++object.colors;
        } else if (words[0] == "f" && words.size() >= 4) {
            expected.mayHoldFaces = expected.mayHoldFaces || anyVertex;
            object.faces += words.size() == 5 ? 2 : 1;
        } else if (words[0] == "o") {
            endObject();
            expected.objects.emplace_back();
        }
    }
    endObject();
    return expected;
}

void ExpectCounts(const QByteArray& text, qint64 maxLineLength = 1 << 20)
{
    QByteArray bytes = text;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ObjLineCounts counts;
    const bool fits = counts.Count(buffer, maxLineLength);
    const Expected expected = ExpectedCounts(text, maxLineLength);
    ASSERT_EQ(fits, expected.fits);
    if (!fits)
        return;
    EXPECT_EQ(counts.MayHoldFaces(), expected.mayHoldFaces);
    ASSERT_EQ(counts.Objects().size(), expected.objects.size());
    for (size_t i = 0; i < expected.objects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(counts.Objects()[i].vertices, expected.objects[i].vertices);
        EXPECT_EQ(counts.Objects()[i].colors, expected.objects[i].colors);
        EXPECT_EQ(counts.Objects()[i].faces, expected.objects[i].faces);
    }
}

TEST(ObjLineCounts, HandWrittenLines)
{
    const QByteArray blanks64(64, ' ');
    static const char nulWords[] = "v\0 1\nv \0 \0 \0\n\0v\nf 1 2 3\n";
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", ""},
        {"one of each", "v 1 2 3\nvt 0 0\nvn 0 0 1\nf 1 2 3\n"},
        {"last line without its end", "v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3"},
        {"colours and quads", "v 0 0 0 1 0 0\nv 1 0 0 0 1 0 0.5\nv 0 1 0 0 0 1 9 9\nf 1 2 3 1\nf 1 2 3 1 2\n"},
        {"words like the letters", "vv 1\nff 1 2 3\noo x\nvertex\nf1 2 3 4\nv\n"},
        {"faces before any vertex", "f 1 2 3\no a\nf 1 2 3 4\nv\nf 1 2 3\n"},
        {"a later object without vertices", "v\no a\nf 1 2 3\nv\nf 1 2 3 4\no\nf 1 2 3\n"},
        {"faces before the vertices of their object", "o a\nf 1 2 3\nf 1 2 3 4\nv\nv\nv\no b\nf 1 2 3\n"},
        {"faces only in objects without vertices", "v\nv\nv\no a\nf 1 2 3\n"},
        {"faces before any vertex of the file, in its object", "f 1 2 3\nv\nv\nv\n"},
        {"blanks of every kind", "\t v\r\n \v\f f\t1 \t 2\r3\r\n\r\n  \n o\tname\n"},
        {"blanks running over 64 characters", blanks64 + "  v 1 2 3 4 5 6\n" + blanks64 + blanks64 + "f 1 2 3\n"},
        {"a line of words over 64 characters", "v" + QByteArray(" 1").repeated(40) + "\nf" + QByteArray(" 2").repeated(70) + "\n"},
        {"NUL characters are words", QByteArray::fromRawData(nulWords, sizeof nulWords - 1)},
        {"many bare vertex lines", QByteArray("v\n").repeated(1000) + "f 1 2 3\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        ExpectCounts(text);
    }
}

TEST(ObjLineCounts, LinesLongerThanTheLimit)
{
    // The limit holds for the line without its "\n", wherever the line stands.
    const QByteArray line100(100, 'x');
    for (const QByteArray& text : {"v\n" + line100 + "\nf 1 2 3\n", "v\n" + line100 + "x\nf 1 2 3\n",
                                   "v\nf 1 2 3\n" + line100 + "x", QByteArray(64, ' ') + line100}) {
        SCOPED_TRACE(text.size());
        ExpectCounts(text, 100);
    }
}

TEST(ObjLineCounts, RandomLinesOfTheWordsThatMatter)
{
    // Lines of the words told apart and others, with blanks of every kind, some long enough to
    // run over many blocks of the scan; the text is far larger than one read of the file.
    const char* const pieces[] = {"v", "f", "o", "vt", "vn", "#", "1", "-0.5", "2/3/4", "fo", "ov",
                                  "12345678901234567890", " ", " ", "\t", "\r", "\v", "\f", "  ", "\n", "\n", "\n"};
    std::mt19937 random(20261230);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        QByteArray text;
        const int target = round < 4 ? 3000 : 3 << 20 >> (round % 4);
        while (text.size() < target) {
            // Runs of one kind of piece make long lines and long runs of blanks.
            const int piece = static_cast<int>(random() % std::size(pieces));
            const int times = random() % 16 == 0 ? static_cast<int>(random() % 200) : 1;
            for (int i = 0; i < times; ++i)
                text += pieces[piece];
            if (random() % 3 == 0)
                text += ' ';
        }
        ExpectCounts(text, round % 3 == 0 ? 150 : 1 << 20);
    }
}

} // namespace
} // namespace Tovo::Test
