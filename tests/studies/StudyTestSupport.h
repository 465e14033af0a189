#pragma once
// Helpers of the study tests: temporary study files, the independent Python reader and writer,
// and the log written during a test.

#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tovo::Studies::Test {

/// Empties the process-wide history when it goes: declared after a study, it runs before the
/// study's scenes are deleted, so no undo step outlives the objects it names.
struct ClearHistoryOnExit {
    ~ClearHistoryOnExit() { History::HistoryManager::GetInstance()->ClearHistory(); }
};

/// One chunk of a study file as the independent walk (study_file.py walk) found it.
struct StoredChunk {
    int scene = 0; ///< scene-start chunks met before it (0: before the first scene)
    std::uint32_t id = 0;
    QByteArray payload;
    bool operator==(const StoredChunk& other) const
    {
        return scene == other.scene && id == other.id && payload == other.payload;
    }
};

/// A temporary folder and the log lines written since the fixture began, in a log of the
/// fixture's own (the shards of one test executable run side by side in one working folder).
class StudyFileFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A path inside the temporary folder.
    std::wstring PathOf(const char* name) const;
    /// Writes bytes to a file of the temporary folder; its path.
    std::wstring WriteFile(const char* name, const QByteArray& bytes) const;
    /// The bytes of a file (empty when missing).
    static QByteArray ReadFile(const std::wstring& path);
    /// Everything logged since SetUp.
    QByteArray NewLog() const;
    /// Runs tests/studies/study_file.py with the arguments; its exit code, output into *out.
    static int RunPython(const QStringList& arguments, QByteArray* out = nullptr);
    /// Every chunk of a study file, read by study_file.py walk (empty when the walk fails).
    static std::vector<StoredChunk> WalkChunks(const std::wstring& path);
    /// Expects each record once among the chunks of the file at path (read by WalkChunks).
    static void ExpectEachStoredOnce(const std::vector<StoredChunk>& records, const std::wstring& path);
    /// Asks the loaded study twice to tell its unread records to a window observing it; expects one
    /// "Damaged study records" message and returns its text (empty when none came).
    static QString ToldUnreadRecords(Study& study);
    /// Loads the file into a new study (load kind 1); the load's result.
    static bool LoadInto(Study& study, const std::wstring& path);

    QTemporaryDir m_Folder;
    qint64 m_LogStart = 0;
    QTemporaryDir m_LogFolder;
    std::wstring m_SavedLogPrefix;
};

} // namespace Tovo::Studies::Test
