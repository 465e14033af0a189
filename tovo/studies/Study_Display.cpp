// The study's display switches: which tool tab is shown, broadcast to every scene.
#include "tovo/studies/Study.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/geometry/Geometry.h"

namespace Tovo::Studies {

namespace {

// Calls apply on every listed scene, in list order, skipping empty entries.
template <typename Apply>
void ForEachScene(const std::vector<Geometry::Geometry*>& scenes, Apply apply)
{
    for (Geometry::Geometry* scene : scenes)
        if (scene)
            apply(*scene);
}

} // namespace

// Switching in either direction first restores the sectioned objects and then clears the sections,
// so no section carries over. Unlike the other switches here, this one also asks for a redraw.
void Study::SetSectionDisplay(bool on)
{
    ForEachScene(m_Scenes, [on](Geometry::Geometry& scene) {
        scene.SetSectionDisplay(on);
        scene.RestoreSectionedObjects(nullptr, false);
        scene.ClearSections(nullptr, false);
    });
    UpdateDrawing();
}

void Study::SetAnalysisTabActive(bool active)
{
    ForEachScene(m_Scenes, [active](Geometry::Geometry& scene) { scene.SetAnalysisTabActive(active); });
}

// Brackets appear in this tab only if the application setting allows it and the tab is active;
// leaving the tab therefore passes false whatever the setting says. The setting is read once, so
// all scenes get the same value.
void Study::SetArchesTabActive(bool active)
{
    const bool brackets = ApplicationSettings::Settings::Instance().ShowBracketsInArchTab;
    ForEachScene(m_Scenes, [active, brackets](Geometry::Geometry& scene) {
        scene.SetArchesTabActive(active);
        scene.SetBracketsShownInArchesTab(brackets && active);
    });
}

// Existing sections are removed on leaving the tab as well as on entering it, before the scene
// switches its bracket mode.
void Study::SetBracketsTabActive(bool active)
{
    ForEachScene(m_Scenes, [active](Geometry::Geometry& scene) {
        scene.RestoreSectionedObjects(nullptr, false);
        scene.ClearSections(nullptr, false);
        scene.UseBracketsTab(active);
    });
}

// Decided scene by scene: a scene whose current image has no cephalometry keeps its jaws visible
// even while the tab is active. Leaving the tab shows both jaws in every scene, whatever their
// visibility was before.
void Study::SetCephalometryTabActive(bool active)
{
    ForEachScene(m_Scenes, [active](Geometry::Geometry& scene) {
        // Over a cephalometric picture the models would hide the analysis: the jaws go away, and
        // picking resumes at the first landmark still to place.
        Cephalometry::Cephalometry* cephalometry = active ? scene.GetCurrentImageCephalometry() : nullptr;
        if (cephalometry) {
            scene.SetJawsVisible(false, false);
            cephalometry->SetCurrentPoint(-1, nullptr, false);
            cephalometry->NextPoint(nullptr, false);
        } else {
            scene.SetJawsVisible(true, true);
        }
        scene.SetCephalometryTabActive(active);
    });
}

// setupStep matters only when the tab is being left; on entry each scene goes back to its own
// saved step.
void Study::SetContourTabActive(bool active, int setupStep)
{
    ForEachScene(m_Scenes, [active, setupStep](Geometry::Geometry& scene) {
        scene.SetContourViewFlag(active);
        scene.SetContourTabActive(active);
        scene.UseSegmentationTab(active);
        if (!active) {
            // The step is recorded before the models are moved. Leaving with step 30 stores 30 and
            // moves the scene to 100; leaving with step 0 stores 0 and leaves the models where
            // they are.
            scene.SetRememberedSetupStep(setupStep);
            // A hidden tab leaves the models in the final set-up position.
            if (setupStep != 0)
                scene.SetSetupStep(100, false);
        } else {
            scene.SetSetupStep(scene.GetSavedSetupStep(), false);
        }
    });
}

void Study::SetImplantDisplay(bool on)
{
    ForEachScene(m_Scenes, [on](Geometry::Geometry& scene) { scene.SetImplantDisplay(on); });
}

void Study::SetMeasurementsTabActive(bool measurements, bool programs)
{
    ForEachScene(m_Scenes, [measurements, programs](Geometry::Geometry& scene) {
        scene.SetMeasurementsTabActive(measurements, programs);
    });
}

void Study::SetNotesTabActive(bool active)
{
    ForEachScene(m_Scenes, [active](Geometry::Geometry& scene) { scene.SetNotesTabActive(active); });
}

void Study::SetArticulatorTabActive(bool active)
{
    ForEachScene(m_Scenes, [active](Geometry::Geometry& scene) { scene.SetArticulatorTabActive(active); });
}

} // namespace Tovo::Studies
