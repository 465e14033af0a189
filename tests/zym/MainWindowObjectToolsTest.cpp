// The object tools of the window ("Rotate object", "Pan object", "Pan pivot", "Scale object")
// on the sample study with its jaw scan: what the current item allows, which tool shows as
// chosen after a change of tool, and the tools with the focus on a slice.
#include "MainWindow.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tovo/components/BaseViewWidget.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/studies/Study.h"

#include <QAction>
#include <gtest/gtest.h>

#include <string>

namespace Tovo::Test {
namespace MainWindowObjectToolsCases {

class MainWindowObjectTools : public ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        jaw = Scene().GetObjects().front();
    }

    Geometry::Geometry& Scene() { return *window.GetStudy()->GetActiveGeometry(); }
    QAction* Action(const char* key) { return window.GetAction(key); }

    /// A wax-up tooth added as its tooth button does, made the current item.
    Geometry::GeometryObject* CurrentWaxUpTooth()
    {
        window.AddWaxUpToothFromButton(QStringLiteral("36"));
        Geometry::GeometryObject* tooth = Scene().GetObjects().back();
        if (!tooth->IsWaxUp())
            return nullptr;
        Scene().SelectItemById(tooth->GetObjectId());
        window.StudyChanged();
        return tooth;
    }

    /// The one-view layout with its 3D view focused.
    void ShowOneView()
    {
        window.GetAction("One view")->trigger();
        ASSERT_NE(window.CurrentView()->GetFocusedGLWidget(), nullptr);
    }

    MainWindow window;
    Geometry::GeometryObject* jaw = nullptr;
};

// A jaw scan is turned and moved but never scaled; a wax-up tooth is also scaled.
TEST_F(MainWindowObjectTools, OnlyAWaxUpToothCanBeScaled)
{
    ShowOneView();
    Scene().SelectItemById(jaw->GetObjectId());
    window.StudyChanged();
    EXPECT_TRUE(Action("Rotate object")->isEnabled());
    EXPECT_TRUE(Action("Pan object")->isEnabled());
    EXPECT_FALSE(Action("Scale object")->isEnabled()) << "the scene refuses to scale a jaw scan";

    ASSERT_NE(CurrentWaxUpTooth(), nullptr);
    EXPECT_TRUE(Action("Scale object")->isEnabled());
    EXPECT_TRUE(Action("Rotate object")->isEnabled());
}

// Choosing a tool shows that tool alone as chosen, the scale tool included; the scene is told an
// object tool is in use.
TEST_F(MainWindowObjectTools, TheChosenToolIsTheOnlyOneChecked)
{
    ShowOneView();
    ASSERT_NE(CurrentWaxUpTooth(), nullptr);
    const char* const tools[] = {"Rotate object", "Pan object", "Pan pivot", "Scale object"};
    const auto checked = [&] {
        std::string names;
        for (const char* key : tools)
            if (Action(key)->isChecked())
                names += std::string(names.empty() ? "" : ", ") + key;
        return names;
    };
    Action("Scale object")->trigger();
    EXPECT_EQ(checked(), "Scale object");
    EXPECT_TRUE(Scene().IsObjectToolActive());
    Action("Rotate object")->trigger();
    EXPECT_EQ(checked(), "Rotate object");
    Action("Scale object")->trigger();
    Action("Pan pivot")->trigger();
    EXPECT_EQ(checked(), "Pan pivot");

    // The scale tool chosen on the tooth counts as none once the jaw scan is the current item.
    Action("Scale object")->trigger();
    ASSERT_EQ(checked(), "Scale object");
    Scene().SelectItemById(jaw->GetObjectId());
    window.StudyChanged();
    EXPECT_EQ(checked(), "");
}

// A drawn object (a nerve) is not moved by the object tools.
TEST_F(MainWindowObjectTools, ADrawnObjectLeavesTheToolsDisabled)
{
    ShowOneView();
    window.RestartNamedObject(L"Left nerve");
    ASSERT_TRUE(Scene().GetCurrentGeometryObject() && Scene().GetCurrentGeometryObject()->IsUserCreated());
    window.StudyChanged();
    for (const char* key : {"Rotate object", "Pan object", "Pan pivot", "Scale object"})
        EXPECT_FALSE(Action(key)->isEnabled()) << key;
    Scene().SelectItemById(jaw->GetObjectId());
    window.StudyChanged();
    EXPECT_TRUE(Action("Rotate object")->isEnabled());
}

// With the focus on a slice, the tooth is scaled only where the slices outline the objects.
TEST_F(MainWindowObjectTools, OnASliceTheToolsNeedTheOutline)
{
    auto* layout = window.findChild<Components::DICOMViewWidget*>();
    ASSERT_EQ(window.CurrentView(), layout);
    ASSERT_NE(CurrentWaxUpTooth(), nullptr);
    layout->SetFocusedImageWidget(layout->GetAxialView());
    ASSERT_EQ(layout->GetFocusedGLWidget(), nullptr);
    if (layout->IsOutlineShown(nullptr))
        Action("Show outline")->trigger();
    window.StudyChanged();
    ASSERT_FALSE(layout->IsOutlineShown(nullptr));
    EXPECT_FALSE(Action("Scale object")->isEnabled()) << "no outline on the slices";
    Action("Show outline")->trigger();
    ASSERT_TRUE(layout->IsOutlineShown(nullptr));
    ASSERT_TRUE(layout->Are3DObjectsShown(nullptr));
    ASSERT_EQ(layout->GetFocusedGLWidget(), nullptr) << "the focus stays on the slice";
    EXPECT_TRUE(Action("Scale object")->isEnabled()) << "the slices outline the tooth";
}

} // namespace MainWindowObjectToolsCases
} // namespace Tovo::Test
