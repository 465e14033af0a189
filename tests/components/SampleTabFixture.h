#pragma once
// A dock tab shown on its own over a fresh sample study (the CT series with the jaw scan as the
// mandible), active, with an empty undo history; torn down tab first, then the study.
#include "tests/components/SampleStudyFixture.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QTest>

#include <memory>
#include <type_traits>
#include <utility>

namespace Tovo::Test {

/// Whether the tab takes its study through SetStudy (else through Update, as the object list).
template <typename Tab, typename = void>
struct TakesStudyBySetStudy : std::false_type {};
template <typename Tab>
struct TakesStudyBySetStudy<Tab, std::void_t<decltype(std::declval<Tab&>().SetStudy(nullptr))>> : std::true_type {};

template <typename Tab>
class SampleTabFixture : public SampleStudyFixture {
protected:
    /// Loads the sample and shows the tab with this title at this size; then Refresh.
    void ShowTab(const char* title, QSize size)
    {
        LoadSample(Ct::File, true);
        if (::testing::Test::HasFatalFailure())
            return;
        tab = std::make_unique<Tab>(QString::fromLatin1(title), nullptr, Qt::WindowFlags());
        tab->resize(size);
        tab->show();
        QApplication::setActiveWindow(tab.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(tab.get()));
        Refresh();
    }
    void TearDown() override
    {
        tab.reset();
        History::HistoryManager::GetInstance()->ClearHistory();
        study.reset();
    }

    /// What the main window does after every change of the study.
    void Refresh()
    {
        if constexpr (TakesStudyBySetStudy<Tab>::value)
            tab->SetStudy(study.get());
        else
            tab->Update(study.get());
    }
    Geometry::Geometry& Scene() { return *study->GetActiveGeometry(); }

    std::unique_ptr<Tab> tab;
};

} // namespace Tovo::Test
