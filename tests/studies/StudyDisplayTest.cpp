// The study's display switches broadcast to every scene, the active-scene refresh and the
// pictures of the study (ids across scenes).
#include "tests/studies/StudyTestSupport.h"
#include "tests/support/CountingStudyObserver.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"
#include "tovo/studies/StudyObserver.h"

#include <vector>

namespace Tovo::Studies::Test {
namespace {

// A study with two listed scenes.
class TwoSceneStudy : public ::testing::Test {
protected:
    // Gives each test the scene that Study(true) brings plus a second one, so that a switch that
    // reached only the active scene would be noticed.
    void SetUp() override
    {
        auto* second = new Geometry::Geometry();
        // The study is attached as observer by hand, since this scene was made outside it. The
        // study can relay the scene's notifications only if it is attached.
        second->AddObserver(&study);
        study.AddGeometry(second);
        ASSERT_EQ(study.GetGeometryCount(), 2u);
    }
    std::vector<Geometry::Geometry*> Scenes() const { return {study.GetGeometry(0), study.GetGeometry(1)}; }

    // Braces are required here, as a default member initializer cannot use parentheses.
    Study study{true};
};

TEST_F(TwoSceneStudy, SwitchesReachEveryScene)
{
    study.SetAnalysisTabActive(true);
    study.SetImplantDisplay(true);
    // The two arguments are separate switches: the first is for the measurements tab and the
    // second for the measurement programs tab, which has to stay off.
    study.SetMeasurementsTabActive(true, false);
    study.SetNotesTabActive(true);
    study.SetArticulatorTabActive(true);
    for (Geometry::Geometry* scene : Scenes()) {
        EXPECT_TRUE(scene->IsAnalysisTabActive());
        EXPECT_TRUE(scene->IsImplantDisplayOn());
        EXPECT_TRUE(scene->IsMeasurementsTabActive());
        EXPECT_FALSE(scene->IsMeasurementProgramsTabActive());
        EXPECT_TRUE(scene->IsNotesTabActive());
        EXPECT_TRUE(scene->IsArticulatorTabActive());
    }
}

TEST_F(TwoSceneStudy, SectionDisplayPutsSectionsAwayAndRepaintsOnce)
{
    Tovo::Test::CountingStudyObserver counter;
    study.AddObserver(&counter);
    // One null entry is enough to make each list non-empty, so finding it empty later proves that
    // the switch cleared it.
    for (Geometry::Geometry* scene : Scenes())
        scene->GetParameters().sectionPlanes.assign(1, nullptr);
    // There are two scenes to change but just one scene notification is expected, so the study
    // must send it after the loop over its scenes and not within it.
    study.SetSectionDisplay(true);
    for (Geometry::Geometry* scene : Scenes()) {
        EXPECT_TRUE(scene->IsSectionDisplayOn());
        EXPECT_TRUE(scene->GetParameters().sectionPlanes.empty());
    }
    // Each scene's own UpdateGeometry is relayed as ViewsChanged; SceneChanged comes from the study.
    EXPECT_EQ(counter.scene, 1);
}

TEST_F(TwoSceneStudy, ArchesTabShowsBracketsOnlyWithTheSettingAndTheTab)
{
    // A reference to the shared setting, so assigning to it changes the setting for the whole
    // process. The old value is written back at the end.
    bool& setting = ApplicationSettings::Settings::Instance().ShowBracketsInArchTab;
    const bool saved = setting;
    struct Case {
        bool setting;
        bool active;
        bool brackets;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " active " << c.active);
        // The setting is changed before the tab is switched, because it is the switch that passes
        // the result on to the scenes.
        setting = c.setting;
        study.SetArchesTabActive(c.active);
        for (Geometry::Geometry* scene : Scenes()) {
            EXPECT_EQ(scene->IsArchesTabShown(), c.active);
            EXPECT_EQ(scene->AreBracketsShownInArchesTab(), c.brackets);
            // The set-up's switch is its own.
            EXPECT_FALSE(scene->GetParameters().showBrackets);
        }
    }
    setting = saved;
}

TEST_F(TwoSceneStudy, CephalometryTabHidesTheJawsOnlyOverACephalometricPicture)
{
    Geometry::Geometry* withAnalysis = study.GetGeometry(0);
    auto* picture = new Images::InternalImage(withAnalysis);
    // A derived point, then two free landmarks of which the first is placed.
    auto* analysis = new Cephalometry::Cephalometry(withAnalysis);
    // The points get the indices 0, 1 and 2. Index 0 is of kind 2 and is passed over when picking
    // resumes, and index 1 is marked as placed below, which leaves index 2.
    for (int kind : {2, 0, 0}) {
        auto* point = new Cephalometry::CephalometryPoint();
        point->kind = kind;
        analysis->AppendPoint(point);
    }
    analysis->GetPoint(1)->placed = true;
    // Index 3 is one past the last point, so finding 2 later shows that opening the tab set the
    // index anew.
    analysis->SetCurrentPointIndex(3);
    picture->SetCephalometry(analysis);
    withAnalysis->GetInternalImages().push_back(picture);
    // The picture must also be the current one. The second scene has no picture, so its jaws stay
    // visible although its tab is active too.
    withAnalysis->GetParameters().currentImageIndex = 0;
    Geometry::Geometry* plain = study.GetGeometry(1);

    study.SetCephalometryTabActive(true);
    EXPECT_FALSE(withAnalysis->IsMaxillaVisible());
    EXPECT_FALSE(withAnalysis->IsMandibleVisible());
    EXPECT_TRUE(plain->IsMaxillaVisible());
    EXPECT_TRUE(plain->IsMandibleVisible());
    EXPECT_TRUE(withAnalysis->IsCephalometryTabActive());
    EXPECT_TRUE(plain->IsCephalometryTabActive());
    // Picking resumes at the first free landmark not placed yet.
    EXPECT_EQ(analysis->GetCurrentPointIndex(), 2);

    // Closing the tab shows the jaws again in the scene where opening it had hidden them.
    study.SetCephalometryTabActive(false);
    EXPECT_TRUE(withAnalysis->IsMaxillaVisible());
    EXPECT_TRUE(withAnalysis->IsMandibleVisible());
    EXPECT_FALSE(withAnalysis->IsCephalometryTabActive());
}

TEST_F(TwoSceneStudy, ContourTabRemembersTheStepAndShowsTheFinalSetup)
{
    // One call per row: the tab state and step passed in, then the remembered and the shown step
    // expected afterwards. In the last row the step 77 is ignored, and the 9 remembered earlier is
    // shown.
    struct Case {
        bool active;
        int step;
        int remembered;
        int shown;
    };
    // Each scene starts at step 42 with 9 remembered.
    const Case cases[] = {
        {false, 0, 0, 42},  // step 0: remembered, the shown step stays
        {false, 5, 5, 100}, // the hidden tab leaves the final set-up shown
        {true, 77, 9, 9},   // the shown tab shows the remembered step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << " step " << c.step);
        // Both steps are set again for each case, since the case before has changed them.
        for (Geometry::Geometry* scene : Scenes()) {
            scene->GetParameters().setupStep = 42;
            scene->GetParameters().savedSetupStep = 9;
        }
        study.SetContourTabActive(c.active, c.step);
        for (Geometry::Geometry* scene : Scenes()) {
            EXPECT_EQ(scene->GetSavedSetupStep(), c.remembered);
            EXPECT_EQ(scene->GetSetupStep(), c.shown);
            EXPECT_EQ(scene->IsContourTabActive(), c.active);
            EXPECT_EQ(scene->GetContourViewFlag(), c.active);
            EXPECT_EQ(scene->IsSegmentationTabShown(), c.active);
        }
    }
}

TEST_F(TwoSceneStudy, ActivatingASceneMarksItsPictureTexturesStale)
{
    // The call reports two flags, of which only the first is used here.
    const auto stale = [this](int index) {
        bool first = false, second = false;
        study.GetGeometry(index)->GetImagesChanged(first, second);
        return first;
    };
    // Both scenes start with the flags cleared, so a flag found later was set by the activation.
    for (int i : {0, 1})
        study.GetGeometry(i)->ResetImagesChanged();
    study.SetActiveGeometry(1);
    EXPECT_TRUE(stale(1));
    EXPECT_FALSE(stale(0));
    study.GetGeometry(1)->ResetImagesChanged();
    // Index 7 does not exist among two scenes and is ignored: the scene that is already active is
    // not marked a second time. The reset just before is needed, as the flag from the first
    // activation would otherwise still be set.
    study.SetActiveGeometry(7);
    EXPECT_FALSE(stale(1));
}

// Adds a picture with this id and name to a scene; the scene owns it.
Images::InternalImage* AddPicture(Geometry::Geometry* scene, int id, const wchar_t* name = L"")
{
    auto* picture = new Images::InternalImage(scene, id);
    picture->SetName(name);
    scene->GetInternalImages().push_back(picture);
    return picture;
}

TEST_F(TwoSceneStudy, PicturesWithoutIdFollowTheHighestIdInListOrder)
{
    // Without pictures the highest id is -1, the same value that marks a picture without an id, so
    // numbering would begin at 0.
    EXPECT_EQ(study.GetHighestPictureId(), -1);
    study.NumberPictures();
    // With 3 as the highest id, the two pictures without one get 4 and 5. The count runs on from
    // the first scene into the second, which keeps ids unique across the study, and the picture
    // that has an id keeps it.
    Images::InternalImage* three = AddPicture(study.GetGeometry(0), 3);
    Images::InternalImage* first = AddPicture(study.GetGeometry(0), -1);
    Images::InternalImage* second = AddPicture(study.GetGeometry(1), -1);
    EXPECT_EQ(study.GetHighestPictureId(), 3);
    study.NumberPictures();
    EXPECT_EQ(three->GetId(), 3);
    EXPECT_EQ(first->GetId(), 4);
    EXPECT_EQ(second->GetId(), 5);
    EXPECT_EQ(study.GetHighestPictureId(), 5);
    EXPECT_EQ(study.FindPicture(5), second);
    EXPECT_EQ(study.FindPicture(6), nullptr);
}

TEST_F(TwoSceneStudy, FindPictureAnswersTheFirstOfTwoWithTheSameId)
{
    // Two pictures with the same id are accepted, and the search goes through the scenes in list
    // order, so the one in scene 0 is found.
    Images::InternalImage* early = AddPicture(study.GetGeometry(0), 8);
    AddPicture(study.GetGeometry(1), 8);
    EXPECT_EQ(study.FindPicture(8), early);
}

TEST_F(TwoSceneStudy, PictureListKeepsSceneOrderAndHonoursActiveAndFilter)
{
    Images::InternalImage* a = AddPicture(study.GetGeometry(0), 1, L"front photo");
    Images::InternalImage* b = AddPicture(study.GetGeometry(0), 2, L"x-ray");
    Images::InternalImage* c = AddPicture(study.GetGeometry(1), 3, L"side photo");
    using List = std::vector<Images::InternalImage*>;
    using Images::PictureListCreator;
    // The second argument limits the list to the active scene, and the last one is a text sought
    // within the name. An empty text keeps each picture, while "photo" leaves out the x-ray.
    EXPECT_EQ(PictureListCreator::GetInternalImageList(&study, false, L""), (List{a, b, c}));
    EXPECT_EQ(PictureListCreator::GetInternalImageList(&study, false, L"photo"), (List{a, c}));
    study.SetActiveGeometry(1);
    EXPECT_EQ(PictureListCreator::GetInternalImageList(&study, true, L""), (List{c}));
    // A null study gives an empty list.
    EXPECT_TRUE(PictureListCreator::GetInternalImageList(nullptr, false, L"").empty());
}

} // namespace
} // namespace Tovo::Studies::Test
