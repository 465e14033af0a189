// The scene's jaw-motion recording: import from the recorder's text file and undoable take-over.

#include "tovo/geometry/Geometry.h"

#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometry.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"
#include "tovo/zebris/Zebris.h"

#include <memory>
#include <new>

namespace Tovo::Geometry {

bool Geometry::ImportJawMotionFile(const std::wstring& path, Utils::Progress* progress)
{
    // The caller's progress is the one of this import: the scope ends it at 100 on every path.
    Utils::ProgressScope scope(progress, 100);
    if (progress) {
        progress->SetRange(0, 100);
        progress->SetValue(0);
    }
    std::unique_ptr<Zebris::Zebris> recording(new (std::nothrow) Zebris::Zebris());
    if (!recording) {
        Utils::WriteLog("Geometry::ImportJawMotionFile Memory error (1)");
        return false;
    }
    if (!recording->LoadFile(path))
        return false;
    UpdateJawMotionData(recording.release());
    return true;
}

void Geometry::UpdateJawMotionData(Zebris::Zebris* recording)
{
    // Taking the current recording again would leave it both in the scene and in the step.
    if (recording == m_Zebris)
        return;
    auto set = std::make_unique<History::HistorySet>();
    set->AddCommand(new History::Geometry::HistoryCommandGeometry(
        set.get(), History::Geometry::HistoryCommandGeometry::ParametersChanged, this, &m_Parameters));
    set->AddCommand(new History::Geometry::HistoryCommandGeometryObject(
        set.get(), History::Geometry::HistoryCommandGeometryObject::JawMotion, this, m_Zebris));
    m_Parameters.jawMotionFrameIndex = 0;
    m_Parameters.jawMotionRecordingIndex = 0;
    m_Zebris = recording;
    History::HistoryManager::GetInstance()->PushSet(set.release());
}

} // namespace Tovo::Geometry
