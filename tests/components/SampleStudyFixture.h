#pragma once
// Cases that start from the sample study of scripts/make-sample-data.sh: the data is written
// once for the suite, and each case gets a fresh study with the CT series loaded (the jaw scan
// imported as the mandible when asked), an empty undo history, and the display windows an earlier
// case left in the settings put back.
#include "tests/support/KeptDisplayWindows.h"
#include "tests/support/TestSupport.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace Tovo::Test {

/// The undo steps in the history, counted by undoing them all and redoing them again.
inline int UndoSteps()
{
    History::HistoryManager* history = History::HistoryManager::GetInstance();
    int steps = 0;
    for (; history->CanUndo(); ++steps)
        history->Undo();
    for (int i = 0; i < steps; ++i)
        history->Redo();
    return steps;
}

class SampleStudyFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sample = new QTemporaryDir;
        ASSERT_TRUE(sample->isValid());
        ASSERT_TRUE(Tovo::Test::CopySampleData(sample->path()));
    }
    static void TearDownTestSuite()
    {
        delete sample;
        sample = nullptr;
    }

    /// How the CT is opened: as the chosen file with its series, or as the folder of its series.
    enum class Ct { File, Folder };

    /// A new study of the sample CT, with the jaw scan as the mandible when withJaw; the
    /// history is cleared before and after.
    void LoadSample(Ct ct, bool withJaw)
    {
        ASSERT_NE(sample, nullptr);
        History::HistoryManager::GetInstance()->ClearHistory();
        study = std::make_unique<Studies::Study>(true);
        const std::wstring file = sample->filePath("ct/s000.dcm").toStdWString();
        if (ct == Ct::File)
            study->SetDicomFilesToLoad(file, nullptr);
        else
            study->SetDicomFolderToLoad(file, nullptr);
        ASSERT_TRUE(study->Load(nullptr));
        if (withJaw) {
            study->SetMandibleMeshToImport(sample->filePath("jaw.stl").toStdWString(),
                                           Geometry::Importers::ImportParameters(), nullptr);
            ASSERT_TRUE(study->Load(nullptr));
            ASSERT_NE(study->GetActiveGeometry(), nullptr);
        }
        History::HistoryManager::GetInstance()->ClearHistory();
    }

    inline static QTemporaryDir* sample = nullptr;
    KeptDisplayWindows windows;
    std::unique_ptr<Studies::Study> study;
};

} // namespace Tovo::Test
