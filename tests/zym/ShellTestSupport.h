#pragma once
// Shared set-up of the main window tests: a settings store back at its defaults, no saved
// window state, and the connection warnings Qt gives while the window is built.
#include "MainWindow.h"
#include "tests/geometry/exporters/ExportersTestSupport.h"
#include "tests/support/FileDialogs.h"
#include "tests/support/KeptDisplayWindows.h"
#include "tests/support/WaitUntil.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/STLImportDialog.h"
#include "tovo/components/TextureQualityDialog.h"
#include "tovo/studies/Study.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Tovo::Test {

class ShellFixture : public testing::Test
{
protected:
    /// The platform store is emptied before the derived fixture's members are made, so that a
    /// window kept as a member does not start from the geometry and dock state an earlier case's
    /// windows left there.
    ShellFixture() { PlatformStore().clear(); }

    void SetUp() override
    {
        auto& settings = Tovo::ApplicationSettings::Settings::Instance();
        settings.Layout = 3;
        settings.Language = 1;
        settings.ResetSoftwareGUI = false;
        settings.DefaultShortcuts();
        settings.LastOpenedModels = {}; // studies opened by an earlier case are not this one's
        Warnings().clear();
        m_Previous = qInstallMessageHandler(&Record);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_Previous);
    }

    /// The platform settings store the window keeps its geometry and dock state in.
    static QSettings PlatformStore()
    {
        using Tovo::ApplicationSettings::Settings;
        return QSettings(MainWindow::PlatformSettingsScope(), QString::fromStdWString(Settings::GetCompanyName()),
                         QString::fromStdWString(Settings::GetApplicationName()));
    }

    /// Qt's complaints about signals or slots that do not exist, or connections asked of no object.
    static QStringList ConnectionWarnings()
    {
        QStringList found;
        for (const QString& warning : Warnings()) {
            if (warning.contains("No such slot") || warning.contains("No such signal") ||
                warning.contains("Unexpected nullptr parameter"))
                found << warning;
        }
        return found;
    }

private:
    static QStringList& Warnings()
    {
        static QStringList warnings;
        return warnings;
    }
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg)
            Warnings() << message;
    }
    QtMessageHandler m_Previous = nullptr;
    Tovo::Test::KeptDisplayWindows m_Windows;
};

/// Whether the command's work is built: the window keeps the commands it lists as not built
/// disabled whatever its state rules say.
inline bool IsBuilt(const char* key)
{
    const std::vector<QByteArray>& unbuilt = MainWindow::UnbuiltCommands();
    return std::find(unbuilt.begin(), unbuilt.end(), QByteArray(key)) == unbuilt.end();
}

/// The window's tab bar that holds the dock tab.
inline QTabBar* DockTabBar(const QMainWindow& window, const QDockWidget* tab)
{
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isVisible() && bar->tabData(i).value<quintptr>() == reinterpret_cast<quintptr>(tab))
                return bar;
        }
    }
    return nullptr;
}

/// The dock tabs of the tab bar, in tab order.
inline QList<QDockWidget*> TabOrder(const QTabBar* bar)
{
    QList<QDockWidget*> order;
    for (int i = 0; i < bar->count(); ++i)
        order << reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>());
    return order;
}

/// Answers the modal boxes the window shows while it lives: each message box with the next
/// button of the list (Ok when the list is used up; Ok and Yes also press an accept-role button
/// such as "Confirm"), the texture quality question with OK.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(std::vector<QMessageBox::StandardButton> answers = {}) : answers(std::move(answers))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { Answer(); });
        timer.start(20);
    }
    QStringList titles;
    QStringList texts;
    /// The boxes' informative texts (empty for a box without one), in the order of texts.
    QStringList informativeTexts;
    /// How many texture quality questions were answered.
    int qualityQuestions = 0;

private:
    void Answer()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                titles << box->windowTitle();
                texts << box->text();
                informativeTexts << box->informativeText();
                QMessageBox::StandardButton answer = QMessageBox::Ok;
                if (next < answers.size())
                    answer = answers[next++];
                if (QAbstractButton* button = Button(*box, answer))
                    button->click();
                else
                    box->reject();
                return;
            }
            if (auto* quality = qobject_cast<Tovo::Components::TextureQualityDialog*>(widget)) {
                ++qualityQuestions;
                quality->accept();
                return;
            }
        }
    }
    /// The standard button, or for Ok and Yes a button of the accept role (a "Confirm").
    static QAbstractButton* Button(const QMessageBox& box, QMessageBox::StandardButton answer)
    {
        if (QAbstractButton* button = box.button(answer))
            return button;
        if (answer != QMessageBox::Ok && answer != QMessageBox::Yes)
            return nullptr;
        for (QAbstractButton* button : box.buttons()) {
            if (box.buttonRole(button) == QMessageBox::AcceptRole)
                return button;
        }
        return nullptr;
    }
    std::vector<QMessageBox::StandardButton> answers;
    std::size_t next = 0;
    QTimer timer;
};

/// The entry with this text of the window's menu-bar menu with this title (ampersands left out of
/// both), or null.
inline QAction* MenuEntry(const QMainWindow& window, const QString& menu, const QString& entry)
{
    for (QAction* top : window.menuBar()->actions()) {
        if (!top->menu() || top->text().remove('&') != menu)
            continue;
        for (QAction* item : top->menu()->actions()) {
            if (item->text().remove('&') == entry)
                return item;
        }
    }
    return nullptr;
}

/// The visible top-level widget of type T, or null.
template <typename T>
T* Shown()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

/// Runs act once on the first visible dialog of the given type, looking every 20 ms until it is
/// there (the search stops with the owner). A fixed delay could come before a loaded machine has
/// shown the dialog, and the modal dialog would then wait for an answer that never comes.
template <typename Dialog, typename Act>
void WhenShown(QWidget& owner, Act act)
{
    auto* timer = new QTimer(&owner);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (Dialog* dialog = Shown<Dialog>()) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start(20);
}

/// The push button with the text among the widget's children, or null.
inline QPushButton* Button(const QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

/// The visible file dialog of the window (the one an action just opened).
inline QFileDialog* OpenFileDialog(const MainWindow& window)
{
    for (QFileDialog* dialog : window.findChildren<QFileDialog*>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

/// Chooses the path in the file dialog the window shows.
inline void Choose(const MainWindow& window, const QString& path)
{
    QFileDialog* dialog = OpenFileDialog(window);
    ASSERT_NE(dialog, nullptr);
    AcceptPath(*dialog, path);
}

/// A model file of one maxilla mesh of faceCount triangles (a fan around vertex 0).
inline QString WriteModel(const QTemporaryDir& dir, const QString& name, int faceCount)
{
    QJsonArray vertices{JsonRow({0, 0, 0})};
    QJsonArray faces;
    for (int i = 0; i <= faceCount; ++i)
        vertices.append(JsonRow({10.0 * (i % 2), 10.0 * i, 1.0 * i}));
    for (int i = 0; i < faceCount; ++i)
        faces.append(JsonRow({0, 1.0 + i, 2.0 + i, 0x00, 0}));
    const QString path = dir.filePath(name);
    const QJsonObject mesh{{"vertices", vertices}, {"faces", faces}};
    WriteModelFile(path + ".json", path, {{"version", 4}, {"chunks", QJsonArray{QJsonObject{{"mesh", mesh}}}}});
    return path;
}

/// Answers the window's file dialogs as they open: each with the next path of the list (an
/// empty path cancels it); dialogs past the end of the list are cancelled.
class FileDialogAnswerer
{
public:
    FileDialogAnswerer(const MainWindow& window, QStringList paths) : window(window), paths(std::move(paths))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { Answer(); });
        timer.start(20);
    }
    /// The titles of the dialogs answered, in order.
    QStringList titles;

private:
    void Answer()
    {
        QFileDialog* dialog = OpenFileDialog(window);
        if (!dialog)
            return;
        titles << dialog->windowTitle();
        const QString path = next < paths.size() ? paths[next] : QString();
        ++next;
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        AcceptPath(*dialog, path);
    }
    const MainWindow& window;
    QStringList paths;
    int next = 0;
    QTimer timer;
};

/// "Save study as" to the path, its file dialog answered, until the file is written and the study
/// is no longer modified.
inline void SaveStudyAs(MainWindow& window, const QString& path)
{
    FileDialogAnswerer files(window, {path});
    BoxAnswerer boxes;
    window.GetAction("Save study as")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(path) && !window.GetStudy()->IsModified(); }, 20000));
}

/// "Close study" without saving, then "Open study" of the path through its file dialog, until the
/// study is open.
inline void CloseAndOpenStudy(MainWindow& window, const QString& path)
{
    {
        BoxAnswerer boxes({QMessageBox::No});
        window.GetAction("Close study")->trigger();
        ASSERT_EQ(window.GetStudy(), nullptr);
    }
    FileDialogAnswerer files(window, {path});
    BoxAnswerer boxes;
    window.GetAction("Open study")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return window.GetStudy() != nullptr; }, 20000));
}

/// Imports the mesh file as the mandible through its two dialogs, centred on the volume or where
/// the file places it.
inline void ImportMandible(MainWindow& window, const QString& path, bool centred = true)
{
    window.GetAction("Import mandible 3D model file")->trigger();
    Choose(window, path);
    auto* options = window.findChild<Tovo::Components::STLImportDialog*>();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->isVisible());
    auto* centre = options->findChild<QCheckBox*>("centreCheckBox");
    ASSERT_NE(centre, nullptr);
    centre->setChecked(centred);
    options->OkPushButtonClickedSlot();
}

/// The share of a frame's pixels that differ clearly from the background colour.
inline double DrawnShare(const QImage& frame)
{
    const Tovo::Math::Color background = Tovo::ApplicationSettings::Settings::Instance().GetColor(0);
    const int r = qRound(background.r * 255), g = qRound(background.g * 255), b = qRound(background.b * 255);
    int drawn = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            drawn += std::abs(qRed(p) - r) > 30 || std::abs(qGreen(p) - g) > 30 || std::abs(qBlue(p) - b) > 30;
        }
    return frame.isNull() ? 0.0 : static_cast<double>(drawn) / (frame.width() * frame.height());
}

} // namespace Tovo::Test
