#pragma once
// A scene holding one picture with a cephalometric analysis of a small definition: free
// landmarks and derived points, as a definition file lists them.

#include "tests/geometry/SceneFixture.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/images/InternalImage.h"

#include <string>

namespace Tovo::Test {

class CephalometryFixture : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        picture = new Images::InternalImage(scene.get());
        scene->AddInternalImage(picture, nullptr, false);
        scene->UpdateCurrentImage(0, false, false, nullptr);
        analysis = new Cephalometry::Cephalometry(scene.get());
        scene->SetCephalometry(analysis);
        // Adding the picture is a step of its own: the tests start with an empty history.
        History::HistoryManager::GetInstance()->ClearHistory();
        recorder.calls.clear();
    }

    /// Appends landmarks of the given kinds ('F' free, 'D' derived), signed "P0", "P1", ...
    void Define(const std::string& kinds)
    {
        for (char kind : kinds) {
            auto* point = new Cephalometry::CephalometryPoint();
            point->sign = L"P" + std::to_wstring(analysis->GetPointCount());
            point->kind = kind == 'F' ? 0 : 2;
            analysis->AppendPoint(point);
        }
    }

    Images::InternalImage* picture = nullptr;
    Cephalometry::Cephalometry* analysis = nullptr;
};

} // namespace Tovo::Test
