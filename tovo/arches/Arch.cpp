#include "tovo/arches/Arch.h"

#include "tovo/arches/ArchPolyline.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/arches/HistoryCommandArch.h"
#include "tovo/utils/Log.h"

#include <new>

namespace Tovo::Arches {

Math::Matrix Arch::GetMatrix() const
{
    const ArchParameters& p = m_Parameters;
    Math::Matrix matrix;
    matrix.Translate(p.position.x, p.position.y, p.position.z);
    matrix.RotateX(p.rotation.x);
    matrix.RotateY(p.rotation.y);
    matrix.RotateZ(p.rotation.z);
    matrix.Scale(p.scale.x, p.scale.y, p.scale.z);
    return matrix;
}

int Arch::HitTest(float x, float y, const Math::Matrix& view) const
{
    if (!m_Parameters.form || m_Parameters.locked)
        return -1;
    Math::Matrix placed = view;
    placed.Multiply(GetMatrix());
    return IsOnProjectedPolyline(m_Parameters.form->points, placed, x, y) ? WholeArch : -1;
}

void Arch::Move(int target, const Math::Vector& displacement, bool record)
{
    if (target != WholeArch)
        return;
    if (record) {
        auto* set = new (std::nothrow) History::HistorySet();
        if (!set) {
            Utils::WriteLog("Arch::Move memory error");
        } else {
            set->AddCommand(new History::Arches::HistoryCommandArch(set, this));
            if (m_Owner)
                m_Owner->SetCurrentArch(this, set);
            History::HistoryManager::GetInstance()->PushSet(set);
        }
    }
    m_Parameters.position = m_Parameters.position + displacement;
    if (m_Owner) {
        m_Owner->UpdateTeethOnWires(false, 0, nullptr);
        m_Owner->UpdateGeometry();
        m_Owner->StateModified();
    }
}

} // namespace Tovo::Arches
