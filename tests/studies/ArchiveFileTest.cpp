// The "KPX" library archive, checked against an independent Python reader and writer.
#include "tovo/applicationsettings/Settings.h"
#include "tovo/studies/ArchiveFile.h"

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Tovo::Test {
namespace {

using Studies::ArchiveFile;
using Settings = ApplicationSettings::Settings;

// Turns the 16 table bytes into 32 hex digits, the form in which the Python script receives the
// table on its command line.
QString TableHex(const std::array<std::uint8_t, 16>& table)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(table.data()), 16).toHex());
}

// Takes the characters over one to one and adds no terminating zero, so the sizes used in the
// tests are exactly the text lengths.
std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Gives lower-case digits without separators, so the result can be compared directly with the
// "data" string of a record from the Python reader.
QString Hex(const std::vector<std::uint8_t>& bytes)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())).toHex());
}

// Gives each test a folder of its own and the default scramble table. The settings are a shared
// instance, so the table is reset both before and after a test; otherwise a test that changes it
// would alter how later ones read and write.
class ArchiveFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Settings::Instance().ArchiveScrambleKey = Settings::kDefaultArchiveScrambleKey;
    }
    void TearDown() override { Settings::Instance().ArchiveScrambleKey = Settings::kDefaultArchiveScrambleKey; }

    // The name is read as Latin-1, so only such characters may be used in it; the file itself need
    // not exist.
    std::wstring Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdWString(); }

    static QString Script() { return SourceDir() + QStringLiteral("/tests/studies/kpx_archive.py"); }

    // The records of the file as the independent reader sees them; empty when it refuses the file.
    static std::vector<QJsonObject> PythonRead(const std::wstring& path, const QString& table = DefaultTable())
    {
        QByteArray out;
        std::vector<QJsonObject> records;
        // A nonzero exit code gives an empty list, which looks the same as an archive without
        // records. Tests therefore check the size before they index into the result.
        if (RunProgram(SystemPython(), {Script(), QStringLiteral("read"), QString::fromStdWString(path), table},
                       &out) != 0)
            return records;
        // The reader prints one JSON object per line. The output ends in a line break, or may hold
        // blank lines, and the empty pieces this leaves after the split are passed over.
        for (const QByteArray& line : out.split('\n'))
            if (!line.trimmed().isEmpty())
                records.push_back(QJsonDocument::fromJson(line).object());
        return records;
    }

    // The entries travel as one compact JSON argument. Besides type, name and data they may carry
    // raw_length, raw_count or raw_size, which put a chosen number into the record in place of the
    // fitting one. A failed assertion here leaves only this helper, not the test that called it.
    static void PythonWrite(const std::wstring& path, const QJsonArray& entries)
    {
        ASSERT_EQ(RunProgram(SystemPython(),
                             {Script(), QStringLiteral("write"), QString::fromStdWString(path), DefaultTable(),
                              QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact))}),
                  0);
    }

    static QString DefaultTable() { return TableHex(Settings::kDefaultArchiveScrambleKey); }

    // The entry's bytes, or "<none>" when the archive has none.
    static std::string Read(ArchiveFile& archive, const std::wstring& name)
    {
        std::uint32_t length = 0;
        // The buffer belongs to the caller, so it is copied into a string and then handed back
        // through FreeBuffer. The length comes separately because the bytes may contain zeros.
        std::uint8_t* bytes = archive.GetFileBuffer(name, length);
        if (!bytes)
            return "<none>";
        std::string text(reinterpret_cast<const char*>(bytes), length);
        ArchiveFile::FreeBuffer(bytes);
        return text;
    }

    static QByteArray FileBytes(const std::wstring& path)
    {
        QFile file(QString::fromStdWString(path));
        // A file that cannot be opened gives the same empty array as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

using ArchiveFileWrite = ArchiveFixture;

TEST_F(ArchiveFileWrite, IndependentReaderAgreesWithEveryRecord)
{
    const std::wstring path = Path("library.il");
    const std::vector<std::uint8_t> ten = Bytes("0123456789");
    // Four thousand nearly equal lines compress very well, which the check on the packed length
    // below depends on.
    std::string document;
    for (int i = 0; i < 4000; ++i)
        document += "<Implant id=\"" + std::to_string(i) + "\"/>\n";
    const std::vector<std::uint8_t> large = Bytes(document);
    // The name has 16 characters where wchar_t holds a whole code point, as on Linux; the record
    // stores four bytes for each, 64 in all.
    const std::wstring unicodeName = L"Ø3.5\u00d7L10 \u4e2d \U0001F9B7.stl"; // one code point beyond the BMP
    {
        ArchiveFile archive;
        ASSERT_TRUE(archive.OpenForWrite(path));
        EXPECT_TRUE(archive.AddFile(L"ab", ten.data(), static_cast<std::uint32_t>(ten.size()), false));
        // The same name is added twice, once plain and once compressed. Both calls succeed and
        // both records are written, so names need not be unique.
        EXPECT_TRUE(archive.AddFile(L"ab", ten.data(), static_cast<std::uint32_t>(ten.size()), true));
        EXPECT_TRUE(archive.AddFile(unicodeName, large.data(), static_cast<std::uint32_t>(large.size()), true));
        archive.Close();
    }
    EXPECT_TRUE(ArchiveFile().IsArchiveFile(path));
    // The length is given explicitly because the fourth header byte is a zero, which would
    // otherwise end the string.
    EXPECT_EQ(FileBytes(path).left(4), QByteArray("KPX\0", 4));

    const std::vector<QJsonObject> records = PythonRead(path);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["type"].toInt(), 1);
    // A plain record counts 4 bytes for the name's character count, 2 * 4 for "ab" and 10 of data,
    // 22 in all.
    EXPECT_EQ(records[0]["length"].toInt(), 4 + 8 + 10);
    EXPECT_EQ(records[0]["name"].toString(), QStringLiteral("ab"));
    EXPECT_EQ(records[0]["data"].toString(), Hex(ten));
    // Scrambling restarts for every run: the first data byte goes with table entry 0.
    EXPECT_EQ(records[0]["first_stored_byte"].toInt(), '0' ^ Settings::kDefaultArchiveScrambleKey[0]);
    EXPECT_EQ(records[1]["type"].toInt(), 2);
    // A compressed record has 8 fixed bytes, as the uncompressed size is stored beside the name
    // count. After them come the 8 name bytes and the packed data.
    EXPECT_EQ(records[1]["length"].toInt(), 8 + 8 + records[1]["packed_length"].toInt());
    EXPECT_EQ(records[1]["data"].toString(), Hex(ten));
    EXPECT_EQ(records[2]["name"].toString().toStdWString(), unicodeName);
    EXPECT_EQ(records[2]["length"].toInt(),
              8 + 4 * static_cast<int>(unicodeName.size()) + records[2]["packed_length"].toInt());
    EXPECT_LT(records[2]["packed_length"].toInt(), static_cast<int>(large.size()) / 4);
    EXPECT_EQ(records[2]["data"].toString(), Hex(large));

    // And the program reads back what it wrote.
    ArchiveFile archive;
    ASSERT_TRUE(archive.OpenForRead(path));
    EXPECT_EQ(Read(archive, unicodeName), document);
    EXPECT_EQ(Read(archive, L"ab"), "0123456789");
}

TEST_F(ArchiveFileWrite, EmptyOrMissingBytesAreRefused)
{
    ArchiveFile archive;
    ASSERT_TRUE(archive.OpenForWrite(Path("empty.il")));
    const std::uint8_t byte = 7;
    // Length zero is refused although the pointer is valid, and the next call is refused for its
    // null pointer although its length is not zero.
    EXPECT_FALSE(archive.AddFile(L"zero", &byte, 0, false));
    EXPECT_FALSE(archive.AddFile(L"null", nullptr, 5, true));
    // This overload takes the path of a source file first and the entry name second; a source that
    // does not exist adds no entry.
    EXPECT_FALSE(archive.AddFile(Path("no such file"), L"missing", true));
    archive.Close();
    // Only the four header bytes are there: a refused entry leaves no partial record behind.
    EXPECT_EQ(FileBytes(Path("empty.il")), QByteArray("KPX\0", 4));
}

TEST_F(ArchiveFileWrite, TableComesFromTheSettings)
{
    std::array<std::uint8_t, 16> other{};
    // Gives 16 different values: 3, 20, 37 and so on up to 241, and for i = 15 the sum 258, which
    // the cast reduces to 2.
    for (std::size_t i = 0; i < other.size(); ++i)
        other[i] = static_cast<std::uint8_t>(0x11 * i + 3);
    Settings::Instance().ArchiveScrambleKey = other;
    const std::wstring path = Path("other.il");
    const std::vector<std::uint8_t> data = Bytes("scan body");
    {
        // There is no call to Close here: the end of the scope must finish the file before the
        // Python reader opens it.
        ArchiveFile archive;
        ASSERT_TRUE(archive.OpenForWrite(path));
        ASSERT_TRUE(archive.AddFile(L"body", data.data(), static_cast<std::uint32_t>(data.size()), false));
    }
    const std::vector<QJsonObject> records = PythonRead(path, TableHex(other));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["name"].toString(), QStringLiteral("body"));
    EXPECT_EQ(records[0]["data"].toString(), Hex(data));
    // With another table the name does not come out (or is no text at all).
    const std::vector<QJsonObject> withDefault = PythonRead(path);
    EXPECT_TRUE(withDefault.empty() || withDefault[0]["name"].toString() != QStringLiteral("body"));
}

using ArchiveFileRead = ArchiveFixture;

TEST_F(ArchiveFileRead, IndependentlyWrittenRecordsAreIndexedAndUnknownTypesSkipped)
{
    const std::wstring path = Path("python.il");
    // The unknown type 3 stands between known records, so the later ones are found only if its 7
    // bytes are stepped over by its length. The name "a" occurs twice to show which one a lookup
    // takes.
    PythonWrite(path, QJsonArray{
                          QJsonObject{{"type", 1}, {"name", "a"}, {"data", QString::fromLatin1(QByteArray("first").toHex())}},
                          QJsonObject{{"type", 3}, {"data", "00112233445566"}},
                          QJsonObject{{"type", 2}, {"name", "b.stl"}, {"data", QString::fromLatin1(QByteArray(5000, 'x').toHex())}},
                          QJsonObject{{"type", 1}, {"name", "a"}, {"data", QString::fromLatin1(QByteArray("second").toHex())}},
                      });
    ArchiveFile archive;
    ASSERT_TRUE(archive.OpenForRead(path));
    // With equal names the first record in the file answers, and a lookup distinguishes upper and
    // lower case, so "A" finds nothing.
    EXPECT_EQ(Read(archive, L"a"), "first");
    EXPECT_EQ(Read(archive, L"b.stl"), std::string(5000, 'x'));
    EXPECT_EQ(Read(archive, L"A"), "<none>");

    // The copy lists every entry in file order, both "a" included, without the unknown record.
    const std::wstring copy = Path("copy.il");
    ASSERT_TRUE(archive.SaveCopyAs(copy));
    const std::vector<QJsonObject> records = PythonRead(copy);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["name"].toString(), QStringLiteral("a"));
    EXPECT_EQ(records[1]["name"].toString(), QStringLiteral("b.stl"));
    // The copy keeps each entry's kind: the compressed record is still of type 2.
    EXPECT_EQ(records[1]["type"].toInt(), 2);
    EXPECT_EQ(records[2]["data"].toString(), QString::fromLatin1(QByteArray("second").toHex()));
}

TEST_F(ArchiveFileRead, DamagedArchivesAreRefusedRecordByRecord)
{
    const QString data = QString::fromLatin1(QByteArray("payload").toHex());
    struct Row {
        const char* name;
        QJsonArray entries; // written by the Python writer; empty: raw bytes below
        QByteArray raw;
        bool opens;
    };
    // Each row breaks one rule. The name "abcdef" needs 4 + 24 bytes but its record claims 8, and
    // a compressed record of 6 bytes cannot hold its 8 fixed ones. A count of 0x40000000
    // characters is 2^32 bytes, which becomes 0 in 32-bit arithmetic and would slip past a check
    // done that way. The last row asks a few packed bytes for almost 4 GB, while deflate expands
    // by little more than a thousand to one.
    const Row rows[] = {
        {"header only", QJsonArray{}, QByteArray("KPX\0", 4), true},
        {"three bytes", QJsonArray{}, QByteArray("KPX"), false},
        {"other header", QJsonArray{}, QByteArray("KPY\0", 4), false},
        {"cut record head", QJsonArray{}, QByteArray("KPX\0\x01\x05\x00", 7), false},
        {"empty name", QJsonArray{QJsonObject{{"type", 1}, {"name", ""}, {"data", data}}}, {}, false},
        {"length shorter than the name",
         QJsonArray{QJsonObject{{"type", 1}, {"name", "abcdef"}, {"data", data}, {"raw_length", 8}}}, {}, false},
        {"compressed length shorter than its fixed fields",
         QJsonArray{QJsonObject{{"type", 2}, {"name", "a"}, {"data", data}, {"raw_length", 6}}}, {}, false},
        {"name count past the record",
         QJsonArray{QJsonObject{{"type", 1}, {"name", "a"}, {"data", data}, {"raw_count", 0x40000000}}}, {}, false},
        {"record past the end of the file",
         QJsonArray{QJsonObject{{"type", 1}, {"name", "a"}, {"data", data}, {"raw_length", 100000}}}, {}, false},
        {"unknown type past the end",
         QJsonArray{QJsonObject{{"type", 9}, {"data", data}, {"raw_length", 0x7FFFFFFF}}}, {}, false},
        {"uncompressed size no zlib stream can reach",
         QJsonArray{QJsonObject{{"type", 2}, {"name", "a"}, {"data", data}, {"raw_size", qint64(0xFFFFFFF0)}}}, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::wstring path = Path("damaged.il");
        // The row without entries is written byte by byte, since the Python writer produces whole
        // records. The same path serves all rows, hence the truncation, and the file object closes
        // at the end of this block, before the archive opens it.
        if (row.entries.isEmpty()) {
            QFile file(QString::fromStdWString(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(row.raw);
        } else {
            PythonWrite(path, row.entries);
        }
        ArchiveFile archive;
        EXPECT_EQ(archive.OpenForRead(path), row.opens);
        // Also checked after a refused open: the object must not answer from an archive it
        // rejected.
        EXPECT_EQ(Read(archive, L"a"), "<none>");
    }
}

TEST_F(ArchiveFileRead, WrongUncompressedSizeOrBrokenStreamGivesNoBuffer)
{
    const std::wstring path = Path("sizes.il");
    const QString data = QString::fromLatin1(QByteArray(300, 'q').toHex());
    // The stream really unpacks to 300 bytes but the record says 100. That is plausible enough for
    // the archive to open, so the mismatch shows only when the entry is unpacked, and the read
    // then gives no buffer at all.
    PythonWrite(path, QJsonArray{QJsonObject{{"type", 2}, {"name", "small"}, {"data", data}, {"raw_size", 100}}});
    ArchiveFile archive;
    ASSERT_TRUE(archive.OpenForRead(path));
    EXPECT_EQ(Read(archive, L"small"), "<none>");
}

// Starts each test from a two-record archive that the Python writer made, one plain and one
// compressed, and keeps its exact bytes so a test can tell whether the file was touched.
class ArchiveFileClose : public ArchiveFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it checks the folder and resets the table before
        // anything is written.
        ArchiveFixture::SetUp();
        path = Path("library.il");
        PythonWrite(path, QJsonArray{
                              QJsonObject{{"type", 1}, {"name", "doc.xml"}, {"data", QString::fromLatin1(QByteArray("<doc/>").toHex())}},
                              QJsonObject{{"type", 2}, {"name", "mesh.stl"}, {"data", QString::fromLatin1(QByteArray(2000, 'm').toHex())}},
                          });
        before = FileBytes(path);
    }
    std::wstring path;
    QByteArray before;
};

TEST_F(ArchiveFileClose, EqualBytesChangeNothingAndCloseLeavesTheFile)
{
    const std::vector<std::uint8_t> same = Bytes(std::string(2000, 'm'));
    {
        ArchiveFile archive;
        ASSERT_TRUE(archive.OpenForRead(path));
        // Overwriting with equal content reports success but does not count as a change, so Close
        // has nothing to rewrite.
        EXPECT_TRUE(archive.OverwriteFile(L"mesh.stl", same.data(), static_cast<std::uint32_t>(same.size()), true));
        archive.Close();
    }
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(Path("library.tmpiil"))));
}

TEST_F(ArchiveFileClose, ChangesReachTheFileAtCloseAndAreSeenBeforeIt)
{
    const std::vector<std::uint8_t> newDoc = Bytes("<doc version=\"2\"/>");
    const std::vector<std::uint8_t> added = Bytes("added entry");
    ArchiveFile archive;
    ASSERT_TRUE(archive.OpenForRead(path));
    EXPECT_FALSE(archive.RemoveFile(L"absent"));
    ASSERT_TRUE(archive.OverwriteFile(L"doc.xml", newDoc.data(), static_cast<std::uint32_t>(newDoc.size()), false));
    ASSERT_TRUE(archive.AddFile(L"new.stl", added.data(), static_cast<std::uint32_t>(added.size()), true));
    // Entries changed in memory answer with their new bytes.
    EXPECT_EQ(Read(archive, L"doc.xml"), "<doc version=\"2\"/>");
    EXPECT_EQ(Read(archive, L"new.stl"), "added entry");
    // Up to here the changes live only in the object: lookups see them while the file still has
    // its old bytes.
    EXPECT_EQ(FileBytes(path), before);
    archive.Close();

    const std::vector<QJsonObject> records = PythonRead(path);
    // The overwritten entry keeps its place, the untouched one follows and the added one goes to
    // the end. The last argument of OverwriteFile and AddFile decides the type: false gives 1,
    // true gives 2.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["data"].toString(), Hex(newDoc));
    EXPECT_EQ(records[0]["type"].toInt(), 1);
    EXPECT_EQ(records[1]["name"].toString(), QStringLiteral("mesh.stl"));
    EXPECT_EQ(records[1]["type"].toInt(), 2);
    EXPECT_EQ(records[2]["name"].toString(), QStringLiteral("new.stl"));
    EXPECT_EQ(records[2]["type"].toInt(), 2);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(Path("library.tmpiil"))));

    // A removal sticks to the object: every later close rewrites, changed or not.
    ASSERT_TRUE(archive.OpenForRead(path));
    EXPECT_TRUE(archive.RemoveFile(L"mesh.stl"));
    EXPECT_EQ(Read(archive, L"mesh.stl"), "<none>");
    archive.Close();
    ASSERT_EQ(PythonRead(path).size(), 2u);
    const QDateTime written = QFileInfo(QString::fromStdWString(path)).lastModified();
    {
        // Moves the file time back 100 seconds. If the next Close did not rewrite the file, its
        // time would stay at written - 100 and fail the comparison with written - 50; a rewrite
        // brings it to the present. The wide margin keeps coarse file times from mattering.
        QFile file(QString::fromStdWString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written.addSecs(-100), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(archive.OpenForRead(path));
    archive.Close();
    EXPECT_GT(QFileInfo(QString::fromStdWString(path)).lastModified(), written.addSecs(-50));
}

TEST_F(ArchiveFileClose, FailedRewriteLeavesTheArchiveAsItWas)
{
    // A folder where the temporary copy would go makes the rewrite fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("library.tmpiil")));
    const std::vector<std::uint8_t> newDoc = Bytes("lost");
    {
        // The change is accepted in memory, and the end of the scope then tries the rewrite, which
        // fails on the folder. The change is lost but the old archive keeps every byte.
        ArchiveFile archive;
        ASSERT_TRUE(archive.OpenForRead(path));
        ASSERT_TRUE(archive.OverwriteFile(L"doc.xml", newDoc.data(), static_cast<std::uint32_t>(newDoc.size()), false));
    }
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(ArchiveFileClose, OverwriteAndRemoveNeedAnArchiveOpenForReading)
{
    ArchiveFile archive;
    const std::uint8_t byte = 1;
    // Nothing has been opened yet, so there is no index to change or copy and each call returns
    // false. An archive open for writing does not allow removal or lookup either.
    EXPECT_FALSE(archive.OverwriteFile(L"doc.xml", &byte, 1, false));
    EXPECT_FALSE(archive.RemoveFile(L"doc.xml"));
    EXPECT_FALSE(archive.SaveCopyAs(Path("copy.il")));
    ASSERT_TRUE(archive.OpenForWrite(Path("out.il")));
    EXPECT_FALSE(archive.RemoveFile(L"doc.xml"));
    EXPECT_EQ(Read(archive, L"doc.xml"), "<none>");
}

} // namespace
} // namespace Tovo::Test
