// The study file container: header, chunk walk, unknown and cut chunks, atomic save.
#include "tests/studies/StudyTestSupport.h"
#include "tests/support/RecordingProgress.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/DicomLoader.h"
#include "tovo/studies/ArchiveFile.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/StudyChunkReader.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tovo::Studies::Test {
namespace {

QByteArray U32(std::uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray StudyString(const std::wstring& text)
{
    QByteArray b = U32(std::uint32_t(text.size()));
    for (wchar_t c : text)
        b += U32(std::uint32_t(c));
    return b;
}

QByteArray Chunk(std::uint32_t id, const QByteArray& payload)
{
    return U32(id) + U32(std::uint32_t(payload.size())) + payload;
}

const QByteArray Header("T3S\x02", 4);

std::uint32_t ReadU32(const QByteArray& b, int at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(b[at + i]);
    return v;
}

// The chunks of a study file after its header, as (id, payload).
std::vector<std::pair<std::uint32_t, QByteArray>> ChunksOf(const QByteArray& file)
{
    std::vector<std::pair<std::uint32_t, QByteArray>> chunks;
    int at = 4;
    while (at + 8 <= file.size()) {
        const std::uint32_t length = ReadU32(file, at + 4);
        chunks.emplace_back(ReadU32(file, at), file.mid(at + 8, int(length)));
        at += 8 + int(length);
    }
    EXPECT_EQ(at, file.size());
    return chunks;
}

ClientAccount SampleAccount()
{
    ClientAccount account;
    account.namePart1 = L"Anna";
    account.namePart2 = L"Berg";
    account.jaw = L"LJ";
    account.code1 = L"abc";
    account.code2 = L"xyz";
    account.displayName = L"Anna Berg \u00c5BC";
    account.year = 2026;
    account.month = 12;
    account.day = 14;
    account.hour = 7;
    account.minute = 30;
    account.second = 5;
    return account;
}

using StudyFileContainer = StudyFileFixture;

TEST_F(StudyFileContainer, HeaderDecidesWhetherTheFileIsRead)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        bool loads;
        const char* log;
    };
    const Case cases[] = {
        {"header only", Header, true, "Study loaded"},
        {"version 1", QByteArray("T3S\x01", 4), false, "Unsupported study file"},
        {"version 3", QByteArray("T3S\x03", 4), false, "Unsupported study file"},
        {"other tag", QByteArray("XYZ\x02", 4), false, "Unknown study file"},
        {"three bytes", QByteArray("T3S", 3), false, "Unknown study file"},
        {"empty", QByteArray(), false, "Unknown study file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_LogStart = QFileInfo(QString::fromStdWString(Utils::GetLogFileName())).size();
        Study study(false);
        EXPECT_EQ(LoadInto(study, WriteFile("case.t3s", c.bytes)), c.loads);
        EXPECT_TRUE(NewLog().contains(c.log)) << NewLog().toStdString();
        // A header-only file lists its one (scratch) scene; a failed load keeps none.
        EXPECT_EQ(study.GetGeometryCount(), c.loads ? 1u : 0u);
        EXPECT_EQ(study.GetCurrentGeometry() != nullptr, c.loads);
        EXPECT_EQ(study.IsSaved(), c.loads);
    }
}

TEST_F(StudyFileContainer, CutOrOverlongChunksFailTheLoad)
{
    const QByteArray scene = Chunk(0x1871, StudyString(L"A") + StudyString(L"n"));
    struct Case {
        const char* label;
        QByteArray bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"cut inside an id", Header + scene + QByteArray("\x70\x18", 2), "chunk header cut at offset 28"},
        {"cut inside a length", Header + scene + U32(0x1890) + QByteArray("\x04\x00", 2),
         "chunk header cut at offset 28"},
        {"cut inside a payload", Header + scene + U32(0x1890) + U32(4) + QByteArray("\x01\x00", 2),
         "chunk 1890 length 4 runs past the end of the file"},
        {"length past the end", Header + U32(0x7777) + U32(0xFFFFFFF0u) + QByteArray(16, 'x'),
         "chunk 7777 length 4294967280 runs past the end of the file"},
        {"name text claiming 2 GiB past the end", Header + U32(0x203) + U32(0x80000000u) + QByteArray("Nowak"),
         "chunk 203 length 2147483648 runs past the end of the file"},
        {"string count past its chunk", Header + Chunk(0x1870, U32(0x40000000u) + QByteArray(8, 'a')),
         "Study::FC_NEXTGEOMETRY read error(1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_LogStart = QFileInfo(QString::fromStdWString(Utils::GetLogFileName())).size();
        Study study(false);
        EXPECT_FALSE(LoadInto(study, WriteFile("cut.t3s", c.bytes)));
        EXPECT_TRUE(NewLog().contains(c.logged)) << NewLog().toStdString();
        EXPECT_EQ(study.GetGeometryCount(), 0u);
        EXPECT_EQ(study.GetCurrentGeometry(), nullptr);
        EXPECT_FALSE(study.IsLoaded());
    }
}

TEST_F(StudyFileContainer, ReaderThatLeavesBytesContinuesAtItsChunkEnd)
{
    // FC_ZEROMODEL with four extra bytes, then a scene: the scene must still be read.
    const QByteArray bytes = Header + Chunk(0x1890, U32(1) + U32(0xDEADBEEF)) + Chunk(0x1870, StudyString(L"Model"));
    Study study(false);
    ASSERT_TRUE(LoadInto(study, WriteFile("drift.t3s", bytes)));
    EXPECT_TRUE(study.IsZeroModel());
    ASSERT_EQ(study.GetGeometryCount(), 1u);
    EXPECT_EQ(study.GetGeometry(0)->GetName(), L"Model");
    EXPECT_EQ(study.GetGeometry(0)->GetNote(), L"");
    EXPECT_TRUE(NewLog().contains("Chunk 1890 length 8 [offset calc 20, real 16, diff 4]")) << NewLog().toStdString();
}

TEST_F(StudyFileContainer, SceneStartChunksOpenScenesInFileOrder)
{
    const QByteArray bytes = Header + Chunk(0x1871, StudyString(L"First") + StudyString(L"note one")) +
                             Chunk(0x1890, U32(1)) + Chunk(0x1870, StudyString(L"Second"));
    Study study(false);
    ASSERT_TRUE(LoadInto(study, WriteFile("scenes.t3s", bytes)));
    ASSERT_EQ(study.GetGeometryCount(), 2u);
    EXPECT_EQ(study.GetGeometry(0)->GetName(), L"First");
    EXPECT_EQ(study.GetGeometry(0)->GetNote(), L"note one");
    EXPECT_EQ(study.GetGeometry(1)->GetName(), L"Second");
    EXPECT_EQ(study.GetCurrentGeometry(), study.GetGeometry(1));
    EXPECT_EQ(study.GetActiveGeometryIndex(), 0u);
}

TEST_F(StudyFileContainer, ZeroModelFlagIsSetOnlyByOne)
{
    for (std::uint32_t value : {0u, 1u, 2u}) {
        SCOPED_TRACE(value);
        Study study(false);
        // Beside a name: a flag of 0 alone is a study of zeros, which does not open.
        ASSERT_TRUE(LoadInto(study, WriteFile("zero.t3s", Header + Chunk(0x203, "Anna") + Chunk(0x1890, U32(value)))));
        EXPECT_EQ(study.IsZeroModel(), value == 1);
    }
}

TEST_F(StudyFileContainer, ZeroModelFlagOfAnOpenedFileSurvivesItsSave)
{
    // An opened zero-model file, saved again: the flag is written once, as the bytes 90 18 00 00,
    // 04 00 00 00, 01 00 00 00 before the first scene, and it loads back. A study without the
    // flag writes no such chunk.
    for (const bool zero : {true, false}) {
        SCOPED_TRACE(zero);
        Study study(false);
        const QByteArray opened = Header + (zero ? Chunk(0x1890, U32(1)) : QByteArray()) +
                                  Chunk(0x1871, StudyString(L"Model") + StudyString(L""));
        ASSERT_TRUE(LoadInto(study, WriteFile("opened.t3s", opened)));
        ASSERT_EQ(study.IsZeroModel(), zero);
        study.SetSavePath(PathOf("resaved"), nullptr, false);
        ASSERT_TRUE(study.SaveStudyFile());
        const QByteArray saved = ReadFile(PathOf("resaved.t3s"));
        const QByteArray zeroChunk = QByteArray::fromHex("901800000400000001000000");
        EXPECT_EQ(saved.count(zeroChunk), zero ? 1 : 0);
        const int sceneStart = saved.indexOf(QByteArray::fromHex("71180000"));
        ASSERT_GT(sceneStart, 0);
        if (zero) {
            EXPECT_LT(saved.indexOf(zeroChunk), sceneStart);
        }

        Study loaded(false);
        ASSERT_TRUE(LoadInto(loaded, PathOf("resaved.t3s")));
        EXPECT_EQ(loaded.IsZeroModel(), zero);
    }
}

TEST_F(StudyFileContainer, ShortClientAccountKeepsTheMissingFieldsEmpty)
{
    const QByteArray bytes = Header + Chunk(0x1b70, StudyString(L"Anna") + StudyString(L"Berg"));
    Study study(false);
    ASSERT_TRUE(LoadInto(study, WriteFile("account.t3s", bytes)));
    ASSERT_NE(study.GetClientAccount(), nullptr);
    ClientAccount expected;
    expected.namePart1 = L"Anna";
    expected.namePart2 = L"Berg";
    EXPECT_TRUE(*study.GetClientAccount() == expected);
}

TEST_F(StudyFileContainer, FailedReaderLogsItsReadNumber)
{
    // The name is whole, the note's count runs past the chunk.
    const QByteArray bytes = Header + Chunk(0x1871, StudyString(L"A") + U32(50));
    Study study(false);
    EXPECT_FALSE(LoadInto(study, WriteFile("bad.t3s", bytes)));
    EXPECT_TRUE(NewLog().contains("Study::FC_NEXTGEOMETRY read error(2)"));
}

TEST_F(StudyFileContainer, SavedFileStartsWithHeaderAndLoadsBackEqual)
{
    Study study(true);
    study.SetClientAccount(SampleAccount());
    // Every loaded study gets its initial and final positions: give them before the first save,
    // so that the loaded copy saves alike.
    study.CreateInitialAndFinalPositions();
    study.SetSavePath(PathOf("saved"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());
    const std::wstring path = PathOf("saved.t3s");
    EXPECT_EQ(study.GetStudyPath(), path);
    EXPECT_TRUE(study.IsSaved());
    EXPECT_FALSE(study.IsModified());
    const QByteArray first = ReadFile(path);
    ASSERT_GE(first.size(), 4);
    EXPECT_EQ(first.left(4), Header);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(path + L".save")));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, path));
    ASSERT_NE(loaded.GetClientAccount(), nullptr);
    EXPECT_TRUE(*loaded.GetClientAccount() == SampleAccount());
    loaded.SetSavePath(PathOf("again"), nullptr, false);
    ASSERT_TRUE(loaded.SaveStudyFile());
    // Byte-identical but for each scene's save counter (the first u32 of CHECKSUM), raised by one.
    const auto before = ChunksOf(first);
    const auto after = ChunksOf(ReadFile(PathOf("again.t3s")));
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(before[i].first, after[i].first);
        if (before[i].first == 0xb00) {
            EXPECT_EQ(ReadU32(after[i].second, 0), ReadU32(before[i].second, 0) + 1);
            EXPECT_EQ(after[i].second.mid(4), before[i].second.mid(4));
        } else {
            EXPECT_EQ(after[i].second, before[i].second);
        }
    }
}

TEST_F(StudyFileContainer, IndependentReaderAgreesWithTheWriter)
{
    Study study(true);
    study.SetClientAccount(SampleAccount());
    study.SetSavePath(PathOf("py"), nullptr, false);
    ASSERT_TRUE(study.SaveStudyFile());
    QByteArray out;
    ASSERT_EQ(RunPython({"read", QString::fromStdWString(PathOf("py.t3s"))}, &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("1b70 "));
    EXPECT_TRUE(QString::fromUtf8(out).contains(
        QString::fromStdWString(L"account Anna|Berg|LJ|abc|xyz|Anna Berg \u00c5BC|2026 12 14 7 30 5")))
        << out.toStdString();
}

TEST_F(StudyFileContainer, FilesOfTheIndependentWriterLoad)
{
    struct Case {
        const char* kind;
        bool loads;
        std::uint32_t scenes;
    };
    const Case cases[] = {
        {"two-scenes", true, 2},
        {"unknown-chunk", true, 2},
        {"truncated-tail", false, 0},
        {"overlong-chunk", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        m_LogStart = QFileInfo(QString::fromStdWString(Utils::GetLogFileName())).size();
        const std::wstring path = PathOf("python.t3s");
        ASSERT_EQ(RunPython({"write", c.kind, QString::fromStdWString(path)}), 0);
        Study study(false);
        EXPECT_EQ(LoadInto(study, path), c.loads);
        ASSERT_EQ(study.GetGeometryCount(), c.scenes);
        if (!c.loads)
            continue;
        EXPECT_EQ(study.GetGeometry(0)->GetName(), L"Upper model");
        EXPECT_EQ(study.GetGeometry(0)->GetNote(), L"first note");
        EXPECT_EQ(study.GetGeometry(1)->GetName(), L"Lower \u00e9t\u00e9");
        ASSERT_NE(study.GetClientAccount(), nullptr);
        EXPECT_EQ(study.GetClientAccount()->displayName, L"Anna Berg ABC");
        EXPECT_EQ(study.GetClientAccount()->second, 5u);
        // The unknown chunk is skipped by its length: no drift is reported.
        EXPECT_FALSE(NewLog().contains("Chunk ")) << NewLog().toStdString();
    }
}

TEST_F(StudyFileContainer, SaveCutHalfWayLeavesThePreviousFileIntact)
{
    // Large texts make the save span several writes, so half of it really reaches the disk.
    ClientAccount big = SampleAccount();
    big.displayName.assign(1500000, L'x');
    Study study(true);
    study.SetClientAccount(big);
    study.SetSavePath(PathOf("probe"), nullptr, false);
    ASSERT_TRUE(study.SaveStudyFile());
    const qint64 total = QFileInfo(QString::fromStdWString(PathOf("probe.t3s"))).size();

    const QByteArray previous("previous study bytes");
    const std::wstring target = WriteFile("target.t3s", previous);
    std::uint64_t written = 0;
    study.SetSaveWriteHook([&](std::uint64_t offset, std::uint64_t size) {
        if (offset + size > std::uint64_t(total / 2))
            return false;
        written = offset + size;
        return true;
    });
    study.SetSavePath(PathOf("target"), nullptr, false);
    EXPECT_FALSE(study.SaveStudyFile());
    EXPECT_GT(written, 0u);
    EXPECT_FALSE(study.IsSaved());
    EXPECT_EQ(ReadFile(target), previous);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(target + L".save")));

    study.SetSaveWriteHook({});
    EXPECT_TRUE(study.SaveStudyFile());
    EXPECT_EQ(QFileInfo(QString::fromStdWString(target)).size(), total);
}

TEST_F(StudyFileContainer, SaveKeepsPermissionsSavesThroughALinkAndRefusesAReadOnlyFile)
{
    Study study(true);
    study.SetClientAccount(SampleAccount());
    const QByteArray previous("previous study bytes");
    const auto modeOf = [](const std::wstring& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(QString::fromStdWString(path)).constData(), &status), 0);
        return status.st_mode;
    };

    // A private study stays private.
    const std::wstring kept = WriteFile("kept.t3s", previous);
    ASSERT_EQ(::chmod(QFile::encodeName(QString::fromStdWString(kept)).constData(), 0600), 0);
    study.SetSavePath(PathOf("kept"), nullptr, false);
    ASSERT_TRUE(study.SaveStudyFile());
    EXPECT_NE(ReadFile(kept), previous);
    EXPECT_EQ(modeOf(kept) & 07777, 0600u);

    // Through a link: the linked file gets the study, the link stays a link.
    const std::wstring linked = WriteFile("linked.t3s", previous);
    const std::wstring link = PathOf("link.t3s");
    ASSERT_TRUE(QFile::link(QString::fromStdWString(linked), QString::fromStdWString(link)));
    study.SetSavePath(PathOf("link"), nullptr, false);
    ASSERT_TRUE(study.SaveStudyFile());
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_NE(ReadFile(linked), previous);
    EXPECT_TRUE(ReadFile(linked).startsWith(Header));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(link + L".save")));

    // A read-only study is refused with a log line and left as it was; Save As still works.
    const std::wstring locked = WriteFile("locked.t3s", previous);
    ASSERT_EQ(::chmod(QFile::encodeName(QString::fromStdWString(locked)).constData(), 0444), 0);
    NewLog();
    study.SetSavePath(PathOf("locked"), nullptr, false);
    EXPECT_FALSE(study.SaveStudyFile());
    EXPECT_TRUE(NewLog().contains("is read-only: it is not replaced"));
    EXPECT_EQ(ReadFile(locked), previous);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(locked + L".save")));
    study.SetSavePath(PathOf("copy"), nullptr, false);
    EXPECT_TRUE(study.SaveStudyFile());
}

// Links planted where a save writes: a stale "<study>.save" link is removed, never written
// through (the file it names keeps its bytes, the study stays a regular file), and a dangling
// link at the study's path gets the study in the file it names (the link stays a link).
TEST_F(StudyFileContainer, SaveFollowsNoStaleTemporaryLinkAndSavesThroughADanglingLink)
{
    Study study(true);
    study.SetClientAccount(SampleAccount());
    const QByteArray previous("previous study bytes");
    const auto isLink = [](const std::wstring& path) { return QFileInfo(QString::fromStdWString(path)).isSymLink(); };
    const auto link = [](const std::wstring& to, const std::wstring& at) {
        ASSERT_EQ(::symlink(QFile::encodeName(QString::fromStdWString(to)).constData(),
                            QFile::encodeName(QString::fromStdWString(at)).constData()),
                  0);
    };
    struct Case {
        const char* name;
        bool studyExists;
        bool victimExists;
    };
    const Case cases[] = {
        {"stale-link", true, true},         // link to another user's file
        {"stale-new-study", false, true},   // the same before the study's first save
        {"stale-dangling", true, false},    // link to a file not there yet: nothing is created there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring target = PathOf((std::string(c.name) + ".t3s").c_str());
        if (c.studyExists)
            WriteFile((std::string(c.name) + ".t3s").c_str(), previous);
        const std::wstring victim = PathOf((std::string(c.name) + "-victim").c_str());
        if (c.victimExists)
            WriteFile((std::string(c.name) + "-victim").c_str(), previous);
        link(victim, target + L".save");
        study.SetSavePath(PathOf(c.name), nullptr, false);
        ASSERT_TRUE(study.SaveStudyFile()) << NewLog().toStdString();
        EXPECT_FALSE(isLink(target));
        EXPECT_TRUE(ReadFile(target).startsWith(Header));
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(target + L".save")));
        EXPECT_FALSE(isLink(target + L".save"));
        if (c.victimExists)
            EXPECT_EQ(ReadFile(victim), previous);
        else
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(victim)));
    }

    // A dangling link (relative, as ln -s makes them) at the study's path, and a chain of two.
    const std::wstring dangling = PathOf("dangling.t3s");
    link(L"new-study.t3s", dangling);
    study.SetSavePath(PathOf("dangling"), nullptr, false);
    ASSERT_TRUE(study.SaveStudyFile()) << NewLog().toStdString();
    EXPECT_TRUE(isLink(dangling));
    EXPECT_TRUE(ReadFile(PathOf("new-study.t3s")).startsWith(Header));
    EXPECT_TRUE(ReadFile(dangling).startsWith(Header));
    const std::wstring chained = PathOf("chained.t3s");
    link(L"middle.t3s", chained);
    link(L"end.t3s", PathOf("middle.t3s"));
    study.SetSavePath(PathOf("chained"), nullptr, false);
    ASSERT_TRUE(study.SaveStudyFile()) << NewLog().toStdString();
    EXPECT_TRUE(isLink(chained));
    EXPECT_TRUE(isLink(PathOf("middle.t3s")));
    EXPECT_TRUE(ReadFile(PathOf("end.t3s")).startsWith(Header));

    // Links that loop end in no file: the save fails and writes nothing.
    const std::wstring looped = PathOf("loop.t3s");
    link(L"loop.t3s", looped);
    study.SetSavePath(PathOf("loop"), nullptr, false);
    EXPECT_FALSE(study.SaveStudyFile());
    EXPECT_TRUE(isLink(looped));
    EXPECT_TRUE(NewLog().contains("do not end in a file"));
}

// A damaged disk or a sparse file gives long runs of zeros: to the study, model-file and archive
// readers after their header, and to the DICOM reader as a whole (implicit elements of tag 0
// and length 0), millions of empty records. Each reader walks them with one read of the file and
// gives its answer (the study's records are all of unknown ids and the archive's last record is
// cut); none reads the bytes again per record.
TEST_F(StudyFileContainer, ReadersWalkFilesOfZerosOnce)
{
    const std::int64_t zeros = std::int64_t(64) << 20;
    const auto sparse = [&](const char* name, const QByteArray& header) {
        const std::wstring path = WriteFile(name, header);
        const int fd = ::open(QFile::encodeName(QString::fromStdWString(path)).constData(), O_WRONLY);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, off_t(header.size() + zeros)), 0);
        ::close(fd);
        return path;
    };
    const struct {
        const char* name;
        QByteArray header;
        std::function<bool(const std::wstring&)> read;
        bool result;
    } cases[] = {
        {"study.t3s", Header, [](const std::wstring& path) { Study study(false); return LoadInto(study, path); }, false},
        {"model.t3m", QByteArray("T3M\x04", 4),
         [](const std::wstring& path) { Geometry::Geometry scene; return scene.LoadTOVOFile(path, nullptr); }, true},
        {"library.kpx", QByteArray("KPX\0", 4),
         [](const std::wstring& path) { ArchiveFile archive; return archive.Open(path, true); }, false},
        {"slice.dcm", QByteArray(),
         [](const std::wstring& path) { Layers::DicomLoader loader; return loader.LoadFile(path, false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.read(sparse(c.name, c.header)), c.result) << NewLog().toStdString();
    }
}

// A chunk claiming 2^31 bytes that are all zeros (a sparse file here): alone, whether its id is
// unknown or one the loader reads, it gave the study nothing and the load fails; after a chunk
// that holds something, or with real fields before its zeros, the unknown chunk is skipped with
// its log line and the load keeps what it read. The patient texts end at their first zero: the
// zeros after it are passed over, never held in memory.
TEST_F(StudyFileContainer, ChunksOfZerosAloneFailTheLoadAndAreSkippedBesideRealOnes)
{
    const std::uint32_t claimed = std::uint32_t(1) << 31;
    QByteArray scanData;
    for (const char* text : {"20261219", "0830", "12.5", "scan (90kV 8mA)"})
        scanData += U32(std::uint32_t(std::strlen(text))) + QByteArray(text);
    const struct {
        const char* name;
        QByteArray before;  // whole chunks ahead of the big one
        std::uint32_t id;   // the chunk of claimed bytes
        QByteArray fields;  // its first bytes; zeros after them
        bool loads;
        const char* logged;
        const char* text;   // the text of the first name chunk after the load
    } cases[] = {
        {"unknown id", {}, 0x7777, {}, false, "nothing usable read", ""},
        {"scan data", {}, 0x209, {}, false, "nothing usable read", ""},
        {"pictures", {}, 0x4c1, {}, false, "nothing usable read", ""},
        {"first name", {}, 0x203, {}, false, "nothing usable read", ""},
        {"last name", {}, 0x204, {}, false, "nothing usable read", ""},
        {"birth date", {}, 0x205, {}, false, "nothing usable read", ""},
        {"unknown id after scan data", Chunk(0x209, scanData), 0x7777, {}, true,
         "skipped chunks of unknown ids, the first 7777", ""},
        {"scan data with a tail of zeros", {}, 0x209, scanData, true, "Study loaded", ""},
        {"first name with a tail of zeros after scan data", Chunk(0x209, scanData), 0x203, "Nowak", true,
         "Study loaded", "Nowak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_LogStart = QFileInfo(QString::fromStdWString(Utils::GetLogFileName())).size();
        const std::wstring path = WriteFile("zeros.t3s", Header + c.before + U32(c.id) + U32(claimed) + c.fields);
        const int fd = ::open(QFile::encodeName(QString::fromStdWString(path)).constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(Header.size() + c.before.size() + 8) + off_t(claimed)), 0);
        ::close(fd);
        Study study(false);
        EXPECT_EQ(LoadInto(study, path), c.loads);
        const QByteArray log = NewLog();
        EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
        EXPECT_EQ(log.contains("nothing usable read"), !c.loads) << log.toStdString();
        if (c.loads) {
            EXPECT_EQ(study.GetLayerContainer().GetStudyDate(), "20261219");
            EXPECT_EQ(study.GetLayerContainer().GetDoseAreaProduct(), "12.5");
            EXPECT_EQ(study.GetLayerContainer().GetPatientLastName(), c.text);
        }
    }
}

// A chunk of its exact length that is all zeros gives its reader only empty texts, zero counts
// and zero matrices: alone in a study it is nothing to open, whichever reader took it; the same
// chunk beside one that holds something loads.
TEST_F(StudyFileContainer, WholeChunksOfZerosAloneFailTheLoad)
{
    const std::uint32_t picturesLength = 20 + 5 * (128 + 128 + 8 + 1);
    QByteArray scanData;
    for (const char* text : {"20261219", "0830", "12.5", "scan"})
        scanData += U32(std::uint32_t(std::strlen(text))) + QByteArray(text);
    const struct {
        const char* name;
        QByteArray chunks;
        bool loads;
    } cases[] = {
        {"scan data of four empty texts", Chunk(0x209, QByteArray(16, '\0')), false},
        {"pictures of zeros", Chunk(0x4c1, QByteArray(int(picturesLength), '\0')), false},
        {"both of zeros", Chunk(0x209, QByteArray(16, '\0')) + Chunk(0x4c1, QByteArray(int(picturesLength), '\0')), false},
        {"pictures of zeros after scan data", Chunk(0x209, scanData) + Chunk(0x4c1, QByteArray(int(picturesLength), '\0')),
         true},
        {"scan data of zeros before a first name", Chunk(0x209, QByteArray(16, '\0')) + Chunk(0x203, "Anna"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_LogStart = QFileInfo(QString::fromStdWString(Utils::GetLogFileName())).size();
        Study study(false);
        EXPECT_EQ(LoadInto(study, WriteFile("zeros.t3s", Header + c.chunks)), c.loads);
        EXPECT_EQ(NewLog().contains("nothing usable read"), !c.loads);
    }
}

// The patient texts are the chunk's bytes up to its first zero, whatever their values and however
// long (this one spans several read blocks); a save writes back exactly the text that was read.
TEST_F(StudyFileContainer, PatientTextsLoadByteForByteAndSaveBackUnchanged)
{
    QByteArray cycling(200001, '\0');
    for (int i = 0; i < cycling.size(); ++i)
        cycling[i] = char(1 + i % 255);
    const QByteArray cut = cycling.left(70000) + QByteArray(1, '\0') + cycling.left(9);
    const struct {
        const char* name;
        QByteArray first;
        QByteArray last;
        QByteArray birth;
        QByteArray firstRead;  // the first name's text as read and saved
    } cases[] = {
        {"texts", "Nowak-\xc5\x81uk", "Jan", "1970.01.02", "Nowak-\xc5\x81uk"},
        {"long and empty texts", cycling, "", "\xff", cycling},
        {"a zero past the first block", cut, "Jan", "", cycling.left(70000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = Header + Chunk(0x203, c.first) + Chunk(0x204, c.last) + Chunk(0x205, c.birth);
        Study study(false);
        ASSERT_TRUE(LoadInto(study, WriteFile("names.t3s", bytes))) << NewLog().toStdString();
        const Layers::LayerContainer& volume = study.GetLayerContainer();
        EXPECT_EQ(QByteArray::fromStdString(volume.GetPatientLastName()), c.firstRead);
        EXPECT_EQ(QByteArray::fromStdString(volume.GetPatientFirstName()), c.last);
        EXPECT_EQ(QByteArray::fromStdString(volume.GetPatientBirthDate()), c.birth);
        study.SetSavePath(PathOf("names-saved"), nullptr, false);
        ASSERT_TRUE(study.SaveStudyFile()) << NewLog().toStdString();
        std::map<std::uint32_t, QByteArray> saved;
        for (const auto& [id, payload] : ChunksOf(ReadFile(PathOf("names-saved.t3s"))))
            saved.emplace(id, payload);
        EXPECT_EQ(saved[0x203], c.firstRead);
        EXPECT_EQ(saved[0x204], c.last);
        EXPECT_EQ(saved[0x205], c.birth);
    }
}

// Remembers, with every value it is told, whether the save's target and its temporary file exist.
class FileWatchingProgress : public Tovo::Test::RecordingProgress {
public:
    explicit FileWatchingProgress(std::wstring target) : m_Target(std::move(target)) {}
    void SetValue(int value) override
    {
        RecordingProgress::SetValue(value);
        targetThere.push_back(QFileInfo::exists(QString::fromStdWString(m_Target)));
        temporaryThere.push_back(QFileInfo::exists(QString::fromStdWString(m_Target + L".save")));
    }
    std::vector<bool> targetThere, temporaryThere;

private:
    std::wstring m_Target;
};

TEST_F(StudyFileContainer, SaveCountsLayersAndObjectsAndTakesItsLastStepAfterTheRename)
{
    // Three layers, one scene of two objects and one of one: 3 + 1 + 3 = 7 steps, from 0.
    Study study(true);
    for (int l = 0; l < 3; ++l)
        ASSERT_TRUE(study.GetLayerContainer().AddLayer()->Allocate(4, 3, 12));
    ASSERT_NE(study.GetGeometry(0)->AddGeometryObject(0x20001, L"upper"), nullptr);
    ASSERT_NE(study.GetGeometry(0)->AddGeometryObject(0x20002, L"lower"), nullptr);
    auto* second = new Geometry::Geometry();
    second->AddObserver(&study);
    study.AddGeometry(second);
    ASSERT_NE(second->AddGeometryObject(0x10001, L"other"), nullptr);

    FileWatchingProgress progress(PathOf("counted.t3s"));
    study.SetSavePath(PathOf("counted"), &progress, false);
    ASSERT_TRUE(study.SaveStudyFile()) << NewLog().toStdString();
    ASSERT_EQ(progress.ranges, (std::vector<std::pair<int, int>>{{0, 7}}));
    ASSERT_GE(progress.values.size(), 9u);
    EXPECT_EQ(progress.values[0], 0);
    // One step for each layer and object while the temporary file is written, in order...
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(progress.values[static_cast<std::size_t>(step)], step);
        EXPECT_TRUE(progress.temporaryThere[static_cast<std::size_t>(step)]);
        EXPECT_FALSE(progress.targetThere[static_cast<std::size_t>(step)]);
    }
    // ...and the last one once the file has its name.
    EXPECT_EQ(progress.values[7], 7);
    EXPECT_TRUE(progress.targetThere[7]);
    EXPECT_FALSE(progress.temporaryThere[7]);
    EXPECT_EQ(progress.values.back(), 7);
}

TEST_F(StudyFileContainer, SaveWithoutUsablePathWritesNothing)
{
    Study study(true);
    EXPECT_FALSE(study.SaveStudyFile());
    EXPECT_TRUE(NewLog().contains("Study name not set"));
    study.SetSavePath(PathOf("missing/folder/study"), nullptr, true);
    EXPECT_FALSE(study.SaveStudyFile());
    EXPECT_TRUE(NewLog().contains("Can not open file"));
    EXPECT_TRUE(study.GetStudyPath().empty());
    EXPECT_TRUE(QDir(m_Folder.path()).entryList(QDir::Files).isEmpty());
}

// A study opened from a model file keeps a scratch scene beside its listed one; saving it (twice)
// leaves both as they were, so the study is destroyed without freeing a scene twice (the
// sanitizer's check) and its active scene is still the model's.
TEST_F(StudyFileContainer, StudyOpenedFromAModelFileIsSavedAndDestroyedCleanly)
{
    const std::wstring model = WriteFile("model.t3m", QByteArray("T3M\x04", 4));
    auto study = std::make_unique<Study>(false);
    study->SetFileToOpen(model, nullptr);
    ASSERT_TRUE(study->Load(nullptr)) << NewLog().toStdString();
    const Geometry::Geometry* active = study->GetActiveGeometry();
    ASSERT_NE(active, nullptr);
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        study->SetSavePath(PathOf(name), nullptr, true);
        ASSERT_TRUE(study->SaveStudyFile()) << NewLog().toStdString();
        EXPECT_EQ(study->GetActiveGeometry(), active);
    }
    study.reset();
    Study loaded(false);
    EXPECT_TRUE(LoadInto(loaded, PathOf("second.t3s"))) << NewLog().toStdString();
    EXPECT_NE(loaded.GetActiveGeometry(), nullptr);
}

TEST_F(StudyFileContainer, StudyWithoutVolumeAndScenesLoadsAgain)
{
    Study study(false);
    study.SetSavePath(PathOf("empty"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());
    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, PathOf("empty.t3s"))) << NewLog().toStdString();
    EXPECT_EQ(loaded.GetLayerContainer().GetLayerCount(), 0u);
}

TEST(StudyChunkReaderFields, CountsBeyondTheChunkFailWithoutReading)
{
    struct Case {
        const char* label;
        std::string bytes;
        bool ok;
    };
    const Case cases[] = {
        {"whole string", std::string("\x01\x00\x00\x00" "A\x00\x00\x00", 8), true},
        {"count past chunk", std::string("\xff\xff\xff\x7f" "A\x00\x00\x00", 8), false},
        {"no valid character", std::string("\x01\x00\x00\x00" "\x00\x00\x11\x00", 8), false},
        {"cut count", std::string("\x01\x00", 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::istringstream in(c.bytes);
        StudyChunkReader chunk(in, c.bytes.size());
        std::wstring text = L"kept";
        EXPECT_EQ(chunk.ReadStudyString(text), c.ok);
        if (c.ok) {
            EXPECT_EQ(text, L"A");
        }
    }
    // Optional fields past the end keep their defaults and succeed.
    std::istringstream empty("");
    StudyChunkReader chunk(empty, 0);
    std::wstring text = L"kept";
    std::uint32_t number = 7;
    EXPECT_TRUE(chunk.OptionalStudyString(text));
    EXPECT_TRUE(chunk.OptionalU32(number));
    EXPECT_EQ(text, L"kept");
    EXPECT_EQ(number, 0u);
}

} // namespace
} // namespace Tovo::Studies::Test
