// The region note record: defaults, setters with their undo steps, wrapping, label layout, hit
// test, and the gathering of a study's notes.

#include "tests/geometry/SceneFixture.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/notes/RegionNote.h"
#include "tovo/studies/Study.h"

#include <QDate>

#include <gtest/gtest.h>

namespace Tovo::Notes::Test {
namespace {

class RegionNoteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        History::HistoryManager::GetInstance()->ClearHistory();
        m_Recorder.textWidth = 50;
        m_Scene.AddObserver(&m_Recorder);
    }
    void TearDown() override { History::HistoryManager::GetInstance()->ClearHistory(); }

    Tovo::Test::SceneNotificationRecorder m_Recorder;
    Geometry::Geometry m_Scene;
};

TEST_F(RegionNoteTest, NewNoteIsInvisibleWhiteDatedTodayAndNeverHit)
{
    RegionNote note(&m_Scene);
    int year = 0, month = 0, day = 0;
    note.GetDate(year, month, day);
    EXPECT_EQ(QDate(year, month, day), QDate::currentDate());
    EXPECT_FALSE(note.IsVisible());
    EXPECT_EQ(note.GetColor().ToRGBA(), 0xFFFFFFFFu);
    EXPECT_EQ(note.GetBoxWidth(), 0);
    EXPECT_FALSE(note.HitTest(0.0f, 0.0f, 200, 100));
}

TEST_F(RegionNoteTest, SettersChangeRecordAndNotifyOnlyWhenSomethingChanges)
{
    History::HistoryManager& history = *History::HistoryManager::GetInstance();
    RegionNote note(&m_Scene);
    note.SetStoredTime(1, 2, 3);
    note.SetTextAndDate(L"", 2000, 1, 1, true);
    ASSERT_TRUE(history.CanUndo());
    int hour = 0, minute = 0, second = 0;
    note.GetTime(hour, minute, second);
    EXPECT_NE(std::make_tuple(hour, minute, second), std::make_tuple(1, 2, 3));

    // The same text and date: nothing recorded, the time of day stays.
    history.ClearHistory();
    note.SetStoredTime(1, 2, 3);
    note.SetTextAndDate(L"", 2000, 1, 1, true);
    EXPECT_FALSE(history.CanUndo());
    note.GetTime(hour, minute, second);
    EXPECT_EQ(hour, 1);

    // Alpha alone is no change of colour.
    note.SetColor(Math::Color(1.0f, 1.0f, 1.0f, 0.2f), true);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FLOAT_EQ(note.GetColor().a, 1.0f);

    note.SetPosition(Math::Point(-1.5f, -1.5f, 0.0f), false);
    EXPECT_FLOAT_EQ(note.GetPosition().x, -1.0f);
    EXPECT_FLOAT_EQ(note.GetPosition().y, -1.5f);

    m_Recorder.calls.clear();
    note.SetVisible(true, true);
    EXPECT_EQ(m_Recorder.Count("StateModified"), 1);
    history.Undo();
    EXPECT_FALSE(note.IsVisible());
    history.Redo();
    EXPECT_TRUE(note.IsVisible());
}

TEST_F(RegionNoteTest, WrappingAndLabelLinesFollowTheTables)
{
    RegionNote note(&m_Scene);
    note.SetTitle(L"T");
    // The line feed after the title starts the count: lines of 99, 99 and 52 characters.
    note.SetStoredText(std::wstring(250, L'x'));
    const std::vector<std::wstring> lines = note.GetLabelLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], L"T");
    EXPECT_EQ(lines[1].size(), 99u);
    EXPECT_EQ(lines[2].size(), 99u);
    EXPECT_EQ(lines[3].size(), 52u);

    // A break goes after the last space seen.
    note.SetStoredText(std::wstring(60, L'a') + L" " + std::wstring(60, L'b'));
    EXPECT_EQ(note.GetWrappedText(), L"T\n" + std::wstring(60, L'a') + L" \n" + std::wstring(60, L'b'));

    // After an early space every later break goes back to it, so a long run stays one line;
    // a label line of 105 or more characters shows its first 105 and "...".
    note.SetStoredText(L"a " + std::wstring(300, L'x'));
    const std::vector<std::wstring> cut = note.GetLabelLines();
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[1], L"a ");
    EXPECT_EQ(cut[2], std::wstring(105, L'x') + L"...");
}

TEST_F(RegionNoteTest, LayoutAndHitTestUseTheLabelBox)
{
    RegionNote note(&m_Scene);
    note.SetStoredText(L"one");
    note.SetTitle(L"title");
    note.SetStoredVisible(true);
    // Anchor at the centre of a 256 x 128 view: (128, 64); box 50 x 30 (two lines). The tested
    // points are exact binary fractions, so the pixel they land on is the one named.
    EXPECT_EQ(note.GetBoxWidth(), 50);
    EXPECT_EQ(note.GetBoxHeight(), 30);
    struct Row {
        int px, py;
        bool hit;
    };
    const Row rows[] = {{118, 44, true}, {188, 94, true}, {117, 64, false}, {189, 64, false},
                        {128, 43, false}, {128, 95, false}};
    for (const Row& row : rows) {
        const float x = static_cast<float>(row.px - 128) / 128.0f;
        const float y = static_cast<float>(row.py - 64) / 64.0f;
        EXPECT_EQ(note.HitTest(x, y, 256, 128), row.hit) << row.px << "," << row.py;
    }
    RegionNote loose(nullptr);
    loose.SetStoredText(L"one");
    loose.SetTitle(L"title");
    EXPECT_EQ(loose.GetBoxWidth(), 0);
    EXPECT_EQ(loose.GetBoxHeight(), 0);
}

TEST(RegionNotes, GatheredFromTheFirstEveryOrTheActiveScene)
{
    Studies::Study study(true);
    auto* second = new Geometry::Geometry();
    study.AddGeometry(second);
    auto* a = new RegionNote(study.GetGeometry(0));
    auto* b = new RegionNote(second);
    auto* c = new RegionNote(second);
    study.GetGeometry(0)->GetRegionNotes()[7] = a;
    second->GetRegionNotes()[9] = c;
    second->GetRegionNotes()[2] = b;

    EXPECT_EQ(GetRegionNotes(&study, true, true), (std::vector<RegionNote*>{a}));
    EXPECT_EQ(GetRegionNotes(&study, false, false), (std::vector<RegionNote*>{a, b, c}));
    EXPECT_EQ(b->GetRegionKey(), 2);
    EXPECT_EQ(b->GetSceneIndex(), 1);
    EXPECT_EQ(GetRegionNotes(&study, true, false).size(), study.GetActiveGeometry() == second ? 2u : 1u);
    EXPECT_TRUE(GetRegionNotes(nullptr, false, false).empty());
}

} // namespace
} // namespace Tovo::Notes::Test
