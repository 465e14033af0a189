#pragma once
// The uploader's only window: the rows the upload worker reports and a Hide button; it lives in
// the tray (Show and Exit entries, balloons) and closing it only hides it until Exit. It opens on
// the screens' work area: centred the first time, and brought back there when the place it had
// is no longer fully on a screen (a monitor went away, the desktop shrank).

#include "Uploader.h"

#include <QDialog>
#include <QSystemTrayIcon>

class QAction;
class QCloseEvent;
class QDateTime;
class QListWidget;
class QMenu;
class QPushButton;
class QShowEvent;

namespace Tovo::ApplicationSettings {
class Settings;
}

class SurgeryUploadWindow : public QDialog
{
    Q_OBJECT
public:
    /// Builds the window (hidden) and its tray icon; starts the upload worker when the settings
    /// hold the server's access data, otherwise says in the message list why nothing is sent.
    explicit SurgeryUploadWindow(const Tovo::ApplicationSettings::Settings& settings,
                                 QWidget* parent = nullptr);
    /// Stops the worker and waits for its thread.
    ~SurgeryUploadWindow() override;

    /// A message row: the time as "HH:mm::ss " followed by the text.
    static QString MessageRow(const QDateTime& time, const QString& text);

    /// The most rows the message list keeps.
    static constexpr int kMaxRows = 31;

    /// Where the window's top-left corner goes when it is placed: 400 pixels left of and 300
    /// above the tray icon's bottom-right corner, moved as little as needed for a frame of
    /// frameSize to lie within workArea (its left and top edges first). Without a tray icon
    /// geometry (no system tray) the frame is centred in workArea.
    static QPoint PlaceBesideTray(const QRect& trayGeometry, const QSize& frameSize, const QRect& workArea);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

public slots:
    void ShowActionTriggered();
    void ExitActionTriggered();
    void activatedSlot(QSystemTrayIcon::ActivationReason reason);
    void clickedSlot();
    void NewMessageSlot(QString text);
    void NewTrayMessageSlot(QString text);

private:
    /// True when the window lies wholly within the work area of the screens together.
    bool IsOnScreens() const;
    /// Places the window beside the tray icon on the work area of the screen that shows the
    /// icon (the primary screen when none does).
    void PlaceOnTrayScreen();

    bool m_Exit = false;
    bool m_Placed = false;
    Uploader* m_Worker = nullptr;
    QPushButton* m_HideButton = nullptr;
    QSystemTrayIcon* m_TrayIcon = nullptr;
    QMenu* m_TrayMenu = nullptr;
    QAction* m_ShowAction = nullptr;
    QAction* m_ExitAction = nullptr;
    QListWidget* m_Messages = nullptr;
};
