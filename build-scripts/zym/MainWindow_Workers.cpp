// Worker threads and the progress dialog: every long step runs on a worker while the GUI thread
// keeps its event loop turning behind the application-modal progress dialog.
#include "MainWindow.h"
#include "MainWindowThreadProgressJob.h"
#include "tovo/components/ProgressDialog.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QThread>

#include <new>

using Tovo::Components::ProgressDialog;
using Tovo::OpenGL::GLExtensions;

Tovo::Components::ProgressDialog* MainWindow::ConnectProgress()
{
    if (progressDialog)
        return progressDialog;
    progressDialog = new ProgressDialog(this, Qt::CustomizeWindowHint);
    progressDialog->setWindowModality(Qt::ApplicationModal);
    progressDialog->setCancelButton(nullptr);
    progressDialog->setFixedHeight(progressDialog->height());
    progressDialog->setFixedWidth(progressDialog->width());
    progressDialog->setAutoReset(false);
    // A new dialog would show itself after a few seconds even when nothing runs.
    progressDialog->reset();
    connect(this, &MainWindow::SetProgressDialogValue, progressDialog, &QProgressDialog::setValue,
            Qt::BlockingQueuedConnection);
    connect(this, &MainWindow::SetProgressDialogRange, progressDialog, &QProgressDialog::setRange,
            Qt::BlockingQueuedConnection);
    connect(futureWatcherB, &QFutureWatcher<void>::progressValueChanged, progressDialog, &QProgressDialog::setValue);
    connect(futureWatcherB, &QFutureWatcher<void>::progressRangeChanged, progressDialog, &QProgressDialog::setRange);
    return progressDialog;
}

bool MainWindow::Execute(const std::wstring& text)
{
    // A job started by work that already runs on a worker (a load running a scene job) runs
    // there: its progress reaches the dialog through that worker's connections.
    if (QThread::currentThread() != thread())
        return RunCurrentJob();
    delete progressJobThread;
    progressJobThread = new (std::nothrow) MainWindowThreadProgressJob(this);
    if (!progressJobThread) {
        ShowWorkerMemoryError();
        return false;
    }
    return RunWorker(progressJobThread, QString::fromStdWString(text), true);
}

void MainWindow::SetRange(int start, int end)
{
    Progress::SetRange(start, end);
    // On the GUI thread a blocking connection would wait for itself: the dialog is set directly.
    if (QThread::currentThread() == thread()) {
        if (progressDialog) {
            progressDialog->setRange(start, end);
            progressDialog->setValue(start);
        }
        return;
    }
    emit SetProgressDialogRange(start, end);
    emit SetProgressDialogValue(start);
}

void MainWindow::SetValue(int value)
{
    Progress::SetValue(value);
    if (QThread::currentThread() == thread()) {
        if (progressDialog)
            progressDialog->setValue(value);
        return;
    }
    emit SetProgressDialogValue(value);
}

void MainWindow::ThreadJobRun(MainWindow* window)
{
    RunOnWorker(window, true, [window] { window->RunCurrentJob(); });
}

void MainWindow::RunOnWorker(MainWindow* window, bool takesContext, const std::function<void()>& work)
{
    if (!window)
        return;
    ProgressDialog* dialog = window->progressDialog;
    if (dialog) {
        connect(window, &MainWindow::SetProgressDialogValue, dialog, &QProgressDialog::setValue,
                Qt::BlockingQueuedConnection);
        connect(window, &MainWindow::SetProgressDialogRange, dialog, &QProgressDialog::setRange,
                Qt::BlockingQueuedConnection);
    }
    GLExtensions& gl = GLExtensions::Instance();
    if (takesContext) {
        gl.MakeCurrent();
        Q_ASSERT(!gl.GetGLContext() || gl.GetGLContext()->thread() == QThread::currentThread());
    }
    work();
    if (takesContext) {
        // Released, the context belongs to no thread until the GUI thread takes it back.
        gl.DoneCurrent();
        Q_ASSERT(!gl.GetGLContext() || !gl.GetGLContext()->thread());
    }
    if (dialog) {
        disconnect(window, &MainWindow::SetProgressDialogValue, dialog, &QProgressDialog::setValue);
        disconnect(window, &MainWindow::SetProgressDialogRange, dialog, &QProgressDialog::setRange);
    }
}

void MainWindow::MoveGLContextToThread(QThread* /*worker*/)
{
    GLExtensions& gl = GLExtensions::Instance();
    gl.SetUpdatesEnabled(false);
    // The released context has no thread; the worker's MakeCurrent takes it over.
    gl.DoneCurrent();
    Q_ASSERT(!gl.GetGLContext() || !gl.GetGLContext()->thread());
}

void MainWindow::MoveGLContextBack()
{
    GLExtensions& gl = GLExtensions::Instance();
    gl.MakeCurrent();
    Q_ASSERT(!gl.GetGLContext() || gl.GetGLContext()->thread() == thread());
    gl.SetUpdatesEnabled(true);
}

bool MainWindow::RunWorker(QThread* worker, const QString& label, bool movesContext)
{
    ProgressDialog* dialog = ConnectProgress();
    dialog->setLabelText(label);
    if (movesContext)
        MoveGLContextToThread(worker);
    else
        GLExtensions::Instance().SetUpdatesEnabled(false);
    worker->start(QThread::InheritPriority);
    // start() answers nothing: a thread the system could not make is neither running nor done.
    const bool started = worker->isRunning() || worker->isFinished();
    if (started) {
        dialog->open();
        while (worker->isRunning()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(1);
        }
        worker->wait();
    }
    if (movesContext)
        MoveGLContextBack();
    else
        GLExtensions::Instance().SetUpdatesEnabled(true);
    dialog->reset();
    if (!started) {
        Tovo::Utils::WriteLog("MainWindow::RunWorker the worker thread could not be started (%s)",
                              label.toUtf8().constData());
        ShowWorkerMemoryError();
    }
    return started;
}

void MainWindow::ShowWorkerMemoryError()
{
    QMessageBox::critical(this, tr("Memory error"), tr("Error during memory allocation"));
}
