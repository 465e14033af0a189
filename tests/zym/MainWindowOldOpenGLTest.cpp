// The window on a graphics card older than OpenGL 2.0, on a real X display: Mesa is made to report
// version 1.5 before the process creates its first context (the driver reads the override once),
// so this case has an executable of its own.
#include "MainWindow.h"
#include "tests/components/ModalAnswers.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/GLWidget.h"
#include "tovo/layers/LayerContainer.h"

#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using Tovo::Test::Click;
using Tovo::Test::ModalAnswers;
using Tovo::Test::WaitUntil;

// Set before main, ahead of every context of the process.
const bool versionOverridden = qputenv("MESA_GL_VERSION_OVERRIDE", "1.5");

/// A 3D view of the window that is on the screen; null while there is none.
Tovo::Components::GLWidget* ExposedView(const QWidget& window)
{
    for (Tovo::Components::GLWidget* view : window.findChildren<Tovo::Components::GLWidget*>())
        if (view->isVisible() && view->windowHandle() && view->windowHandle()->isExposed())
            return view;
    return nullptr;
}

using MainWindowOldOpenGL = Tovo::Test::ShellFixture;

// As the program starts on such a card: the first view's set-up asks for an upgrade once, and
// the window goes on with its views; later views do not ask again.
TEST_F(MainWindowOldOpenGL, TheFirstViewAsksOnceForAnUpgradeAndTheWindowGoesOn)
{
    ASSERT_TRUE(versionOverridden);
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    int buttons = 0;
    ModalAnswers modal({[&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        parent = box->parentWidget();
        buttons = box->buttons().size();
        Click(QMessageBox::Ok, &text)(window);
    }});

    MainWindow window(MainWindow::ViewsMade::AfterFirstPaint);
    window.resize(1000, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(WaitUntil([&window] { return ExposedView(window) != nullptr; }));
    ASSERT_TRUE(WaitUntil([] { return Tovo::Layers::LayerContainer::IsOGLInitDone(); }))
        << "the first view set up its context";
    ASSERT_TRUE(WaitUntil([&modal] { return modal.AllUsed(); })) << "the upgrade box is shown";
    int major = 0, minor = 0;
    Tovo::Layers::LayerContainer::GetOpenGLVersion(major, minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 5);
    ASSERT_EQ(modal.Titles().size(), 1);
    EXPECT_EQ(modal.Titles().front(), QStringLiteral("OpenGL version for this hardware is 1.5"));
    EXPECT_EQ(text, QStringLiteral("For better volume visualization please upgrade yours graphics card\n"
                                   "At least OpenGL 2.0 support is required!"));
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(buttons, 1);

    // The four-view layout brings views of its own; their set-up asks nothing.
    window.GetAction("Four views")->trigger();
    ASSERT_TRUE(WaitUntil([&window] {
        int exposed = 0;
        for (Tovo::Components::GLWidget* view : window.findChildren<Tovo::Components::GLWidget*>())
            exposed += view->isVisible() && view->isValid() && view->windowHandle() &&
                       view->windowHandle()->isExposed();
        return exposed >= 4;
    })) << "the four views are on the screen";
    // A box asked for by their set-up would wait in the event loop: let it come.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(modal.Titles().size(), 1) << "the box is shown once per run";
}

} // namespace
