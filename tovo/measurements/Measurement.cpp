/*
 * Carries the parts of a measurement that do not depend on its points: label placement, handing
 * undo commands on, owner look-ups, the text layout and OpenGL helpers. The label setters build
 * their command from the old value, pass it to RecordCommand and only then overwrite the member;
 * they notify nobody, so a redraw is up to the caller. The drawing helpers set immediate-mode
 * state or emit vertices in the context that is current.
 */
#include "tovo/measurements/Measurement.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/measurements/HistoryCommandMeasurementCommon.h"
#include "tovo/math/Plane.h"
#include "tovo/math/Vector.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/StringUtils.h"

#include <GL/gl.h>

#include <cmath>
#include <new>

namespace Tovo::Measurements {

void Measurement::SetLabelPosition(const Math::Point& position, bool record)
{
    using Command = History::Measurements::HistoryCommandMeasurementCommon;
    if (record)
        RecordCommand(new (std::nothrow) Command(nullptr, m_Owner, this, m_LabelPosition), nullptr);
    // Only the centre moves and the size stays: a 40 by 20 rectangle moved to (100, 50) spans 80
    // to 120 and 40 to 60.
    m_LabelRect.moveCenter(QPointF(position.x, position.y));
    m_LabelPosition = position;
}

void Measurement::SetLabelRect(const QRectF& rect, bool record)
{
    using Command = History::Measurements::HistoryCommandMeasurementCommon;
    if (record)
        RecordCommand(new (std::nothrow) Command(nullptr, m_Owner, this, m_LabelRect), nullptr);
    m_LabelRect = rect;
}

void Measurement::RecordCommand(History::HistoryCommand* command, History::HistorySet* set) const
{
    if (!command) {
        Utils::WriteLog("Measurement '%ls': no memory for the undo record, the change is made without one",
                        GetName().c_str());
        return;
    }
    // A command added to a set is not pushed to the history here; whoever made the set does that.
    if (set)
        set->AddCommand(command);
    else
        History::HistoryManager::GetInstance()->AddCommand(command);
}

CustomPlane* Measurement::FindProjectionPlane(int selector) const
{
    if (!m_Owner)
        return nullptr;
    switch (selector) {
    case 1:
        return m_Owner->GetMeasurementsProjectionPlane();
    case 2:
        return m_Owner->GetMaxillaTeethProjectionPlane();
    case 3:
        return m_Owner->GetMandibleTeethProjectionPlane();
    default:
        return nullptr;
    }
}

void Measurement::GetObjectMatrix(Math::Matrix& matrix, int id, bool* visible) const
{
    // Both outputs get their defaults first, so a measurement without an owner still returns
    // defined values.
    matrix.SetIdentity();
    if (visible)
        *visible = true;
    if (!m_Owner)
        return;
    if (visible)
        m_Owner->GetObjectMatrix(matrix, id, *visible);
    else
        m_Owner->GetObjectMatrix(matrix, id);
}

std::wstring Measurement::FormatText(const wchar_t* unit) const
{
    // HasValue is asked first because GetValue gives 0 for missing points, which would read as a
    // real result. A width of 12.5 gives "12.50 mm. Width", without a value "- mm. Width".
    const std::wstring value = HasValue() ? Utils::StringUtils::FloatToWString(GetValue(), 2) : std::wstring(L"-");
    return value + L" " + unit + L". " + GetName();
}

void Measurement::NotifyOwner(bool full, bool geometry) const
{
    if (!m_Owner)
        return;
    m_Owner->StateModified();
    if (!full)
        return;
    m_Owner->UpdateState();
    if (geometry)
        m_Owner->UpdateGeometry();
    else
        m_Owner->UpdateDrawing();
}

// Must be called outside glBegin/glEnd, and the state it sets stays in force afterwards.
void Measurement::BeginDrawPass(bool current, float alpha, bool depthTest, float lineWidth)
{
    const Math::Color color = ApplicationSettings::Settings::Instance().GetColor(current ? 7 : 6);
    OpenGL::GLExtensions::Instance().Color(color.r, color.g, color.b, alpha);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glLineWidth(lineWidth);
    glPointSize(4.0f);
}

void Measurement::GetLineWidths(float& width, float& thin)
{
    width = static_cast<float>(ApplicationSettings::Settings::Instance().GetThickness(6));
    // One less than the full width but at least 1: 3 gives 2, while 1.5 and 1 give 1.
    thin = width - 1.0f >= 1.0f ? width - 1.0f : 1.0f;
}

void Measurement::DrawEndPlanes(const Math::Point& a, const Math::Point& b, bool atA, bool atB, float size)
{
    Math::Vector d = a - b;
    d.Normalize();
    Math::Plane plane;
    plane.SetFromPointAndNormal(a, d);
    const Math::Vector axes[3] = {Math::Vector(1, 0, 0), Math::Vector(0, 1, 0), Math::Vector(0, 0, 1)};
    // Takes the axis least aligned with the segment, since a parallel one would leave h1 without
    // length. For d = (0, 0, 1) x and y tie at 0 and the strict comparison keeps x.
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(d.Dot(axes[i])) < std::fabs(d.Dot(axes[best])))
            best = i;
    const Math::Vector u = axes[best];
    // The shifted line runs along the plane's normal, so it meets the plane at the projection of a
    // + u; h1 is thus an in-plane half side, and h2 the one perpendicular to it.
    Math::Vector h1 = a - plane.IntersectLine(a + u, b + u);
    h1.Normalize();
    h1 *= size;
    const Math::Vector w = d.Cross(u);
    Math::Vector h2 = a - plane.IntersectLine(a + w, b + w);
    h2.Normalize();
    h2 *= size;
    const auto square = [&](const Math::Point& centre) {
        const Math::Point c1 = centre + (h1 - h2);
        const Math::Point c2 = centre + (h1 + h2);
        const Math::Point c3 = centre + (-h1 - h2);
        const Math::Point c4 = centre + (h2 - h1);
        // Two triangles share the diagonal c2-c3, each listed in both windings so that face
        // culling hides neither side.
        const Math::Point corners[12] = {c1, c2, c3, c1, c3, c2, c2, c3, c4, c2, c4, c3};
        for (const Math::Point& c : corners)
            glVertex3f(c.x, c.y, c.z);
    };
    glBegin(GL_TRIANGLES);
    if (atA)
        square(a);
    if (atB)
        square(b + d * 0.005f);
    glEnd();
}

} // namespace Tovo::Measurements
