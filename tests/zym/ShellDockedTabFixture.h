#pragma once
// A window over the sample study with its jaw scan, and a dock tab that this edition's window
// does not make: docked on the right and told of the study as the window tells its own tabs.

#include "MainWindow.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace Tovo::Test {

template <typename Tab>
class ShellDockedTabFixture : public ShellSampleFixture
{
protected:
    /// The tab's title, and whether it is shown at once (a tab that reacts to being shown can
    /// be shown by the case).
    ShellDockedTabFixture(const char* title, bool shown)
        : m_Title(QString::fromLatin1(title))
        , m_Shown(shown)
    {
    }

    void SetUp() override
    {
        ShellSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        window = std::make_unique<MainWindow>();
        OpenSampleWithJaw(*window);
        if (HasFatalFailure())
            return;
        tab = new Tab(m_Title, window.get(), Qt::WindowFlags());
        window->addDockWidget(Qt::RightDockWidgetArea, tab);
        tab->setVisible(m_Shown);
        tab->SetStudy(window->GetStudy());
        History::HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override
    {
        if (tab)
            tab->SetStudy(nullptr);
        window.reset();
        History::HistoryManager::GetInstance()->ClearHistory();
        ShellSampleFixture::TearDown();
    }

    Geometry::Geometry& Scene() { return *window->GetStudy()->GetActiveGeometry(); }

    std::unique_ptr<MainWindow> window;
    // Gone with its window when a case closes the window itself.
    QPointer<Tab> tab;

private:
    QString m_Title;
    bool m_Shown;
};

} // namespace Tovo::Test
