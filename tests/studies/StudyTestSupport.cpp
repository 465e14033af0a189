/*
 * Gives each test a temporary folder for its study files and a log of its own, and turns file
 * contents into values a test can compare. SetUp switches the log prefix before it notes the log's
 * length, and NewLog returns what lies behind that mark, so it depends on SetUp having run. Chunk
 * checks do not use the program's own loader: a Python script walks the file and its text output
 * is parsed into records.
 */
#include "tests/studies/StudyTestSupport.h"

#include "tests/support/TestSupport.h"
#include "tovo/studies/StudyObserver.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace Tovo::Studies::Test {

namespace {

// Keeps every ShowInformation the study relays, as title and text.
class InformationRecorder : public StudyObserver {
public:
    void StudyChanged() override {}
    void VolumeImagesChanged() override {}
    void SliceImagesChanged() override {}
    void View3DChanged() override {}
    void SceneChanged() override {}
    void ViewsChanged() override {}
    void ViewHook() override {}
    void ShowInformation(const QString& title, const QString& text) override { shown.emplace_back(title, text); }

    std::vector<std::pair<QString, QString>> shown;
};

// A log not yet created counts as length 0, so NewLog then reads it from its first byte.
qint64 LogSize()
{
    QFile file(QString::fromStdWString(Utils::GetLogFileName()));
    return file.exists() ? file.size() : 0;
}

} // namespace

void StudyFileFixture::SetUp()
{
    ASSERT_TRUE(m_Folder.isValid());
    m_SavedLogPrefix = Utils::GetLogPrefix();
    ASSERT_TRUE(m_LogFolder.isValid());
    Utils::SetLogPrefix(m_LogFolder.filePath(QStringLiteral("Log")).toStdWString());
    // Measured after the prefix is switched, since the mark must belong to the same log that
    // NewLog opens.
    m_LogStart = LogSize();
}

void StudyFileFixture::TearDown() { Utils::SetLogPrefix(m_SavedLogPrefix); }

std::wstring StudyFileFixture::PathOf(const char* name) const
{
    return m_Folder.filePath(QString::fromUtf8(name)).toStdWString();
}

std::wstring StudyFileFixture::WriteFile(const char* name, const QByteArray& bytes) const
{
    QFile file(m_Folder.filePath(QString::fromUtf8(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return PathOf(name);
}

QByteArray StudyFileFixture::ReadFile(const std::wstring& path)
{
    QFile file(QString::fromStdWString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray StudyFileFixture::NewLog() const
{
    QFile file(QString::fromStdWString(Utils::GetLogFileName()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.seek(m_LogStart);
    return file.readAll();
}

int StudyFileFixture::RunPython(const QStringList& arguments, QByteArray* out)
{
    const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/study_file.py");
    return Tovo::Test::RunProgram(Tovo::Test::SystemPython(), QStringList{script} + arguments, out);
}

std::vector<StoredChunk> StudyFileFixture::WalkChunks(const std::wstring& path)
{
    QByteArray out;
    if (RunPython({"walk", QString::fromStdWString(path)}, &out) != 0) {
        ADD_FAILURE() << "study_file.py walk failed: " << out.constData();
        return {};
    }
    std::vector<StoredChunk> chunks;
    // A line holds the scene number in decimal, the id in hex and the payload in hex: "1 200 0a0b"
    // becomes scene 1, id 0x200 and two bytes. A chunk without payload has two fields; an empty
    // last line has fewer and is skipped.
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() < 2)
            continue;
        chunks.push_back({fields[0].toInt(), fields[1].toUInt(nullptr, 16),
                          fields.size() > 2 ? QByteArray::fromHex(fields[2]) : QByteArray()});
    }
    return chunks;
}

void StudyFileFixture::ExpectEachStoredOnce(const std::vector<StoredChunk>& records, const std::wstring& path)
{
    const std::vector<StoredChunk> stored = WalkChunks(path);
    // A count of 0 means a lost record and 2 a duplicated one. Scene and payload must match as
    // well as the id.
    for (const StoredChunk& record : records)
        EXPECT_EQ(std::count(stored.begin(), stored.end(), record), 1) << std::hex << record.id;
}

QString StudyFileFixture::ToldUnreadRecords(Study& study)
{
    // The study keeps its observers to its end: this one outlives every study.
    static InformationRecorder window;
    // The recorder is static, so messages of an earlier call must go first.
    window.shown.clear();
    study.AddObserver(&window);
    study.TellUnreadRecords();
    // The second request must add no message, hence the single one expected below.
    study.TellUnreadRecords();
    EXPECT_EQ(window.shown.size(), 1u);
    if (window.shown.empty())
        return {};
    EXPECT_EQ(window.shown[0].first, "Damaged study records");
    return window.shown[0].second;
}

bool StudyFileFixture::LoadInto(Study& study, const std::wstring& path)
{
    study.SetStudyToLoad(path, nullptr);
    return study.Load(nullptr);
}

} // namespace Tovo::Studies::Test
