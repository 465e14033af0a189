#include "SurgeryUploadWindow.h"

#include "MessageRowDelegate.h"
#include "UploadAccess.h"

#include "tovo/applicationsettings/Settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

using Tovo::ApplicationSettings::Settings;

SurgeryUploadWindow::SurgeryUploadWindow(const Settings& settings, QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setMinimumSize(450, 250);
    setMaximumSize(450, 250);
    setWindowTitle(QString::fromStdWString(Settings::GetProductName()) + QLatin1Char(' ') + tr("upload"));

    m_HideButton = new QPushButton(tr("Hide"), this);
    m_HideButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_TrayMenu = new QMenu();
    m_ShowAction = new QAction(tr("Show"), m_TrayMenu);
    m_ExitAction = new QAction(tr("Exit"), m_TrayMenu);
    m_TrayMenu->addAction(m_ShowAction);
    m_TrayMenu->addAction(m_ExitAction);

    m_TrayIcon = new QSystemTrayIcon(QIcon(QStringLiteral(":/resources/trayicon.png")), this);
    m_TrayIcon->setContextMenu(m_TrayMenu);

    // Long rows (file names, paths) are broken over several lines within the list's width.
    m_Messages = new QListWidget(this);
    m_Messages->setItemDelegate(new MessageRowDelegate(m_Messages));
    m_Messages->setWordWrap(true);
    m_Messages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_Messages->setResizeMode(QListView::Adjust);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Messages, 1000);
    layout->addWidget(m_HideButton, 0, Qt::AlignHCenter);

    connect(m_HideButton, &QPushButton::clicked, this, &SurgeryUploadWindow::clickedSlot);
    connect(m_ShowAction, &QAction::triggered, this, &SurgeryUploadWindow::ShowActionTriggered);
    connect(m_ExitAction, &QAction::triggered, this, &SurgeryUploadWindow::ExitActionTriggered);
    connect(m_TrayIcon, &QSystemTrayIcon::messageClicked, this, &SurgeryUploadWindow::ShowActionTriggered);
    connect(m_TrayIcon, &QSystemTrayIcon::activated, this, &SurgeryUploadWindow::activatedSlot);

    m_Worker = new Uploader(this);
    connect(m_Worker, &Uploader::NewMessage, this, &SurgeryUploadWindow::NewMessageSlot);
    connect(m_Worker, &Uploader::NewTrayMessage, this, &SurgeryUploadWindow::NewTrayMessageSlot);

    const UploadAccess access = UploadAccess::FromSettings(settings);
    if (access.IsComplete()) {
        UploadAccess::Set(access);
        m_Worker->start();
    } else {
        NewMessageSlot(tr("No upload server is set up (host, user and password): nothing is sent"));
    }

    m_TrayIcon->setVisible(true);
}

SurgeryUploadWindow::~SurgeryUploadWindow()
{
    m_Worker->Stop();
    m_Worker->wait();
    delete m_Worker;
    delete m_TrayMenu;
}

QString SurgeryUploadWindow::MessageRow(const QDateTime& time, const QString& text)
{
    return time.toString(QStringLiteral("HH:mm::ss ")) + text;
}

void SurgeryUploadWindow::closeEvent(QCloseEvent* event)
{
    if (m_Exit)
        return;
    hide();
    event->ignore();
}

void SurgeryUploadWindow::showEvent(QShowEvent* event)
{
    // Placed before the window reaches the screen; a show by the window system (restored from
    // minimised) keeps the place it has.
    if (!event->spontaneous() && (!m_Placed || !IsOnScreens()))
        PlaceOnTrayScreen();
    m_Placed = true;
    QDialog::showEvent(event);
}

bool SurgeryUploadWindow::IsOnScreens() const
{
    QRegion workArea;
    for (const QScreen* screen : QGuiApplication::screens())
        workArea += screen->availableGeometry();
    return QRegion(frameGeometry()).subtracted(workArea).isEmpty();
}

QPoint SurgeryUploadWindow::PlaceBesideTray(const QRect& trayGeometry, const QSize& frameSize, const QRect& workArea)
{
    const QPoint wanted = trayGeometry.isValid()
                              ? QPoint(trayGeometry.right() - 400, trayGeometry.bottom() - 300)
                              : QPoint(workArea.left() + (workArea.width() - frameSize.width()) / 2,
                                       workArea.top() + (workArea.height() - frameSize.height()) / 2);
    // Past the right or bottom edge first, then past the left or top edge (which wins on a work
    // area smaller than the frame).
    const int x = std::max(workArea.left(), std::min(wanted.x(), workArea.left() + workArea.width() - frameSize.width()));
    const int y = std::max(workArea.top(), std::min(wanted.y(), workArea.top() + workArea.height() - frameSize.height()));
    return QPoint(x, y);
}

void SurgeryUploadWindow::PlaceOnTrayScreen()
{
    const QRect tray = m_TrayIcon->geometry();
    const QScreen* screen = tray.isValid() ? QGuiApplication::screenAt(tray.bottomRight()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(PlaceBesideTray(tray, frameGeometry().size(), screen->availableGeometry()));
}

void SurgeryUploadWindow::ShowActionTriggered()
{
    show();
}

void SurgeryUploadWindow::ExitActionTriggered()
{
    m_Exit = true;
    close();
}

void SurgeryUploadWindow::activatedSlot(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick)
        show();
}

void SurgeryUploadWindow::clickedSlot()
{
    hide();
}

void SurgeryUploadWindow::NewMessageSlot(QString text)
{
    const QDateTime now = QDateTime::currentDateTime();
    while (m_Messages->count() > kMaxRows - 1)
        delete m_Messages->takeItem(0);
    m_Messages->addItem(MessageRow(now, text));
    m_Messages->setCurrentRow(m_Messages->count() - 1);
}

void SurgeryUploadWindow::NewTrayMessageSlot(QString text)
{
    m_TrayIcon->showMessage(tr("%1 upload").arg(QString::fromStdWString(Settings::GetProductName())), text,
                            QSystemTrayIcon::Information, 10000);
}
