// The teeth segmentation batch: the model files chosen in the batch dialog are cut along their
// tooth contours on the thread pool, each in a study of its own, and saved beside their source.
#include "MainWindow.h"

#include "tovo/components/ProgressDialog.h"
#include "tovo/components/TeethSegmentationBatchDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Log.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QtConcurrent>

#include <memory>
#include <new>
#include <vector>

using Tovo::Studies::Study;

namespace {

// One file of the run and whether its segmented study was written.
struct BatchFile {
    QString path;
    bool saved = false;
};

// Loads read and write the shared settings store (last folder, recent files), which has no lock
// of its own: the loads of a run take turns, the cuts and saves run side by side.
QMutex& LoadTurn()
{
    static QMutex turn;
    return turn;
}

// The save path without extension: "_semi_pro" in front of the first ".t3m" and the model
// extension dropped at the end (the save appends the study extension). Empty when the path
// holds no ".t3m", so that nothing is written over or beside an unexpected name.
QString OutputBase(const QString& path)
{
    const QString extension = QStringLiteral(".t3m");
    const int at = path.indexOf(extension, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    QString output = path.left(at) + QStringLiteral("_semi_pro") + path.mid(at);
    if (output.endsWith(extension, Qt::CaseInsensitive))
        output.chop(extension.size());
    return output;
}

// Loads the file into a private study, cuts its teeth along their contours and saves it;
// nothing of it enters the undo history.
void SegmentFile(BatchFile& file)
{
    const QString base = OutputBase(file.path);
    std::unique_ptr<Study> study(new (std::nothrow) Study(false));
    if (base.isEmpty() || !study) {
        Tovo::Utils::WriteLog("Teeth segmentation batch: %s skipped", qUtf8Printable(file.path));
        return;
    }
    study->SetFileToOpen(file.path.toStdWString(), nullptr);
    bool loaded = false;
    {
        QMutexLocker turn(&LoadTurn());
        loaded = study->Load(nullptr);
    }
    Tovo::Geometry::Geometry* scene = loaded ? study->GetActiveGeometry() : nullptr;
    if (!scene) {
        Tovo::Utils::WriteLog("Teeth segmentation batch: %s did not load", qUtf8Printable(file.path));
        return;
    }
    Tovo::History::HistorySet set;
    if (!scene->PrepareTeethContours(&set, true)) {
        Tovo::Utils::WriteLog("Teeth segmentation batch: %s could not be cut", qUtf8Printable(file.path));
        return;
    }
    study->SetSavePath(base.toStdWString(), nullptr, true);
    file.saved = study->SaveStudyFile();
    if (!file.saved)
        Tovo::Utils::WriteLog("Teeth segmentation batch: %s was not saved", qUtf8Printable(file.path));
}

} // namespace

void MainWindow::TeethSegmentationBatchActionTriggered()
{
    if (!AskSaveModifiedStudy())
        return;
    RefreshAfterStudyChange(nullptr, true);
    auto* dialog = new Tovo::Components::TeethSegmentationBatchDialog(
        this, [this](const QString& path) { return OpenModelFileForSegmentation(path.toStdWString()); });
    if (dialog->exec() == QDialog::Accepted) {
        std::vector<BatchFile> files;
        for (const QString& path : dialog->GetCheckedFiles())
            files.push_back({path, false});
        Tovo::Components::ProgressDialog* progress = ConnectProgress();
        progress->setLabelText(tr("Preparing semi-pro models..."));
        futureWatcherB->setFuture(QtConcurrent::map(files, SegmentFile));
        progress->open();
        QEventLoop wait;
        connect(futureWatcherB, &QFutureWatcher<void>::finished, &wait, &QEventLoop::quit);
        if (!futureWatcherB->isFinished())
            wait.exec();
        futureWatcherB->waitForFinished();
        Tovo::History::HistoryManager::GetInstance()->ClearHistory();
        progress->reset();
        QStringList failed;
        for (const BatchFile& file : files) {
            if (!file.saved)
                failed << QFileInfo(file.path).fileName();
        }
        StudyChanged();
        if (!failed.isEmpty())
            QMessageBox::warning(this, tr("Teeth segmentation batch"),
                                 tr("These models were not segmented:\n%1").arg(failed.join('\n')));
    }
    delete dialog;
}
