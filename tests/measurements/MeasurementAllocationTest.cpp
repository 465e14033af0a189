// A measurement edit whose undo record cannot be allocated is still made, without a record and
// with one log line. This executable replaces the global allocation functions
// (FailingAllocator.cpp), so it holds nothing else.
#include "tests/support/FailingAllocator.h"
#include "tests/support/LogCapture.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/measurements/HistoryCommandMeasurementCommon.h"
#include "tovo/measurements/PointToPointMeasurement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>

namespace {

using Tovo::History::HistoryManager;
using Tovo::Math::GeometryObjectPoint;
using Tovo::Math::Point;
using Tovo::Measurements::PointToPointMeasurement;

// While set, the first request of exactly this many bytes fails (and the size is cleared).
std::atomic<std::size_t> g_FailingSize{0};

bool FailsOnce(std::size_t size)
{
    std::size_t failing = size;
    return g_FailingSize.compare_exchange_strong(failing, 0);
}

TEST(MeasurementAllocation, AnEditWhoseRecordCannotBeHadIsMadeUnrecorded)
{
    HistoryManager::GetInstance()->ClearHistory();
    Tovo::Test::SetAllocationFailure(&FailsOnce);
    PointToPointMeasurement distance(nullptr, L"Width", GeometryObjectPoint(Point(0, 0, 0), -1), 1);
    const struct {
        const char* what;
        std::size_t record;
        std::function<void()> edit;
        std::function<bool()> made;
    } edits[] = {
        {"rename", sizeof(PointToPointMeasurement::Command), [&] { distance.SetName(L"Depth"); },
         [&] { return distance.GetName() == L"Depth"; }},
        {"hide", sizeof(PointToPointMeasurement::Command), [&] { distance.SetVisible(false, nullptr); },
         [&] { return !distance.IsVisible(); }},
        {"label moved", sizeof(Tovo::History::Measurements::HistoryCommandMeasurementCommon),
         [&] { distance.SetLabelPosition(Point(3, 4, 0), true); },
         [&] { return distance.GetLabelPosition() == Point(3, 4, 0); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        Tovo::Test::LogCapture log;
        g_FailingSize = e.record;
        e.edit();
        EXPECT_EQ(g_FailingSize.load(), 0u) << "the record was asked for";
        EXPECT_TRUE(e.made());
        EXPECT_FALSE(HistoryManager::GetInstance()->CanUndo());
        EXPECT_EQ(log.Lines().filter("no memory for the undo record").size(), 1);
    }
    g_FailingSize = 0;
    Tovo::Test::SetAllocationFailure(nullptr);
}

} // namespace
