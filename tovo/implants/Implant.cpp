/*
 * Holds a placed implant as a state plus a shared definition, and computes from the body and the
 * insert definition the profiles of the layers that depend on them. Generate drives the work:
 * derived profiles first, then the meshes, then the boxes and the pivot. A layer profile is a list
 * of segment heights with one radius more than heights, segment i running from radius i to radius
 * i + 1. Positions grow from the implant's top towards its apex, so a smaller offset lies further
 * above the body.
 */
#include "tovo/implants/Implant.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/implants/HistoryCommandImplant.h"
#include "tovo/implants/ImplantSettings.h"

#include "tovo/utils/Log.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

namespace Tovo::Implants {

using History::Implants::HistoryCommandImplant;

// The allocation does not throw; when it fails the definition is null, which is why the methods
// below test it first.
Implant::Implant(Geometry::Geometry* owner)
    : Moveable(owner)
    , m_Definition(new (std::nothrow) ImplantSettings)
{
}

Implant::Implant(const ImplantSettings& libraryEntry, Geometry::Geometry* owner, const Math::Matrix& sceneMatrix,
                 Math::Matrix placement)
    : Moveable(owner)
    , m_Definition(new (std::nothrow) ImplantSettings)
{
    Math::Matrix objectMatrix = sceneMatrix;
    objectMatrix.Invert();
    // With the inverse on the left, sceneMatrix × objectMatrix gives back placement.
    objectMatrix.Multiply(placement);
    m_State.objectMatrix = objectMatrix;
    if (!m_Definition)
        return;
    // The implant works on its own copy because deriving the layers rewrites the definition, and
    // the library entry must stay as it is.
    m_Definition->CopyFrom(libraryEntry);
    m_State.name = m_Definition->GetName();
    m_State.color = m_Definition->GetColor();
    // The scene's description of the current implant reads the body's profile.
    if (const ImplantLayer* body = m_Definition->GetLayer(0)) {
        for (double radius : body->GetRadii())
            m_BodyRadii.push_back(static_cast<float>(radius));
        m_Height = static_cast<float>(body->GetHeight());
    }
}

// Because the definition is shared, deriving layers or generating on one copy rewrites the layers
// of the other as well. The list of safety-zone conflicts is not taken over and starts empty.
Implant::Implant(const Implant& other)
    : Moveable(other.owner)
    , m_Definition(other.m_Definition)
    , m_State(other.m_State)
    , m_AllLayersBox(other.m_AllLayersBox)
    , m_BodyBox(other.m_BodyBox)
    , m_BodyRadii(other.m_BodyRadii)
    , m_Height(other.m_Height)
{
    // The base class is constructed from the owner alone, so its angle and handles are copied by
    // hand.
    longAxisAngle = other.longAxisAngle;
    xAxisHandle = other.xAxisHandle;
    yAxisHandle = other.yAxisHandle;
    zAxisHandle = other.zAxisHandle;
}

Implant::~Implant() = default;

namespace {

// Layer indices of a definition.
constexpr int BodyLayer = 0;
constexpr int InsertDefinitionLayer = 2;
constexpr int SleeveLayer = 3;
constexpr int SleeveBodyLayer = 4;
constexpr int HoleLayer = 5;
constexpr int SafetyZoneLayer = 6;
constexpr int ChannelLayer = 7;
constexpr int InsertLayer = 8;

// Sampling step along the axis, in millimetres; also the merge tolerance of the zone's rings.
constexpr double SampleStep = 0.05;
// A sample radius below this counts as empty.
constexpr double EmptyRadius = 1e-6;
// The longest body sampled, in mm.
constexpr double MaxProfileLength = 1000.0;

// The body's radius every SampleStep from its top, padded by pad empty samples at both ends;
// sampling ends early (with a log line) where no segment reaches or the radius is not usable.
std::vector<float> SampleProfile(const ImplantLayer& body, int pad)
{
    const std::vector<double>& heights = body.GetHeights();
    const std::vector<double>& radii = body.GetRadii();
    // The empty samples make room for the zone, which reaches beyond both ends of the body.
    std::vector<float> profile(static_cast<size_t>(pad), 0.0f);
    // A body longer than MaxProfileLength (a damaged study or library) is no implant: its zone
    // is left empty instead of sampled for ever.
    const double samples = 1.0 - std::trunc(body.GetHeight() / -SampleStep);
    // The sample count is one more than the whole steps in the height: 10 mm gives 201. Writing
    // the test as a negation also turns away a NaN height, for which each comparison is false.
    if (!(samples <= MaxProfileLength / SampleStep)) {
        Utils::WriteLog("Safety zones object generate error: body height %g", body.GetHeight());
        profile.insert(profile.end(), static_cast<size_t>(pad), 0.0f);
        return profile;
    }
    // A negative height gives a count below zero, which becomes no samples.
    const int count = static_cast<int>(std::max(samples, 0.0));
    for (int step = 0; step < count; ++step) {
        const double z = step * SampleStep;
        double start = 0.0;
        double end = 0.0;
        size_t segment = 0;
        // Finds the first segment that ends at or below z, with start as its upper end. A segment
        // without a following radius does not count as found.
        for (; segment < heights.size() && segment + 1 < radii.size(); ++segment) {
            end = start + heights[segment];
            if (end >= z)
                break;
            start = end;
        }
        const bool found = segment < heights.size() && segment + 1 < radii.size();
        // Linear interpolation inside the segment: halfway down one that narrows from 2.0 to 1.0
        // the radius is 1.5.
        const double r = found ? (z - start) * (radii[segment + 1] - radii[segment]) / heights[segment] + radii[segment]
                               : 0.0;
        if (!found || !(r > -0.5)) {
            // At the last sample, rounding can put z just past the end of the body, so stopping
            // there is not logged.
            if (step < count - 1)
                Utils::WriteLog("Safety zones object generate error on step %d from %d", step, count);
            break;
        }
        profile.push_back(static_cast<float>(r));
    }
    profile.insert(profile.end(), static_cast<size_t>(pad), 0.0f);
    return profile;
}

// Radius at every sample of the union of spheres of radius size centred on the profile samples.
std::vector<double> DilateProfile(const std::vector<float>& profile, double size)
{
    std::vector<double> zone(profile.size());
    const auto reach = [&](double best, size_t k, double zc) {
        const double dz = k * SampleStep - zc;
        // Clamping at zero keeps rounding at the rim, where dz is about size, from taking the root
        // of a negative number.
        return std::max(best, profile[k] + std::sqrt(std::max(0.0, size * size - dz * dz)));
    };
    for (size_t c = 0; c < profile.size(); ++c) {
        const double zc = c * SampleStep;
        double best = profile[c];
        // The search goes outwards from c and stops at the first non-empty sample further away
        // than size, as the distance only grows from there. Empty samples carry no sphere.
        for (size_t k = c; k < profile.size(); ++k) {
            if (profile[k] < EmptyRadius)
                continue;
            if (k * SampleStep > size + zc)
                break;
            best = reach(best, k, zc);
        }
        // Testing before decrementing visits c down to 0 without the unsigned index wrapping
        // around.
        for (size_t k = c + 1; k-- > 0;) {
            if (profile[k] < EmptyRadius)
                continue;
            if (zc > size + k * SampleStep)
                break;
            best = reach(best, k, zc);
        }
        zone[c] = best;
    }
    return zone;
}

} // namespace

// The order matters: the insert is settled first because the hole, sleeve body and sleeve are
// computed from it. The safety zone and the channel depend on the body alone.
void Implant::UpdateDerivedLayers()
{
    if (!m_Definition)
        return;
    const ImplantSettings& d = *m_Definition;
    ImplantLayer* body = d.GetLayer(BodyLayer);
    const bool bodyHasHeights = body && !body->GetHeights().empty();
    if (const ImplantLayer* insertDefinition = d.GetLayer(InsertDefinitionLayer)) {
        ImplantLayer* insert = d.GetLayer(InsertLayer);
        // An insert definition with segments takes precedence; the scene's insert settings serve
        // only when it has none. Without an owner the insert then keeps the profile it had.
        if (insert && !insertDefinition->GetHeights().empty()) {
            insert->CopyFrom(*insertDefinition);
            insert->SetDerived();
        } else if (insert && GetOwner()) {
            // The insert of the drill-guide settings, down to the stopper.
            insert->SetDerived();
            const double r = GetOwner()->GetParameters().insertDiameter * 0.5;
            const double h = GetOwner()->GetParameters().insertHeightToStopper;
            if (bodyHasHeights) {
                // The part of the insert above the body: a height to the stopper of 15 over a body
                // of 10 leaves 5, and the insert starts 5 above the body's top. With 0.1 or less
                // the insert is emptied.
                const double v = h - body->GetHeight();
                insert->SetOffset(body->GetOffset() - v);
                insert->SetHeights(v > 0.1 && r > 0.1 ? std::vector<double>{v} : std::vector<double>());
                insert->SetRadii(v > 0.1 && r > 0.1 ? std::vector<double>{r + 0.05, r + 0.05} : std::vector<double>());
            }
        }
        const std::vector<double> insertHeights = insert ? insert->GetHeights() : std::vector<double>();
        const std::vector<double> insertRadii = insert ? insert->GetRadii() : std::vector<double>();
        const double m = insert ? insert->GetMaxRadius() : 0.0;
        const double g = insert ? insert->GetOffset() : 0.0;
        ImplantLayer* hole = d.GetLayer(HoleLayer);
        ImplantLayer* sleeveBody = d.GetLayer(SleeveBodyLayer);
        ImplantLayer* sleeve = d.GetLayer(SleeveLayer);
        // Without an insert the three layers around it are cleared, so no shapes from an earlier
        // insert remain.
        if (insertHeights.empty()) {
            for (ImplantLayer* layer : {hole, sleeveBody, sleeve}) {
                if (layer) {
                    layer->SetHeights({});
                    layer->SetRadii({});
                }
            }
        } else {
            if (hole) {
                hole->SetDerived();
                hole->SetOffset(g - 10.0);
                hole->SetSides(36);
                // The hole starts 10 above the insert as a wide cylinder, steps inwards through
                // the segment of height 0, follows the insert and continues 10 beyond it. An
                // insert of height 5 and radius 2.5 gives heights 10, 0, 5, 10 and radii 4.6, 4.6,
                // 2.5, 2.5, 2.5.
                std::vector<double> heights{10.0, 0.0};
                heights.insert(heights.end(), insertHeights.begin(), insertHeights.end());
                heights.push_back(10.0);
                std::vector<double> radii{m + 2.1, m + 2.1};
                radii.insert(radii.end(), insertRadii.begin(), insertRadii.end());
                radii.push_back(insertRadii.empty() ? 0.0 : insertRadii.back());
                hole->SetHeights(heights);
                hole->SetRadii(radii);
            }
            if (sleeveBody) {
                sleeveBody->SetDerived();
                sleeveBody->SetAngleOffset(2.0);
                sleeveBody->SetOffset(g - 0.5);
                // Starting 0.5 above the insert, the extra 0.51 carries the sleeve body 0.01 past
                // the insert's end. Its radius stays 0.1 inside the wide part of the hole.
                sleeveBody->SetHeights({std::accumulate(insertHeights.begin(), insertHeights.end(), 0.0) + 0.51});
                sleeveBody->SetRadii({m + 2.0, m + 2.0});
            }
            if (sleeve) {
                sleeve->SetDerived();
                // The sleeve follows the insert's profile, and its wall radius equals the radius
                // of the sleeve body.
                sleeve->SetWallRadius(m + 2.0);
                sleeve->SetOffset(g);
                sleeve->SetHeights(insertHeights);
                sleeve->SetRadii(insertRadii);
            }
        }
    }
    // Without body segments the safety zone and the channel keep their present profiles.
    if (!bodyHasHeights)
        return;
    // A body that cannot be built cannot be sampled either (its generation fails next).
    ImplantLayer* zoneLayer = body->IsBuildable() ? d.GetLayer(SafetyZoneLayer) : nullptr;
    if (zoneLayer) {
        const double size = ApplicationSettings::Settings::Instance().GetSafetyZoneSize();
        // The padding covers the zone size plus five spare samples: size 1 gives 25 samples, or
        // 1.25 mm.
        const int pad = 5 - static_cast<int>(std::trunc(size / -SampleStep));
        // Starts as the padding's length and loses one step per leading empty sample, ending as
        // the zone's reach above the body: for size 1, 1.25 less five steps is 1.
        double f = pad * SampleStep;
        const std::vector<double> zone = DilateProfile(SampleProfile(*body, pad), size);
        std::vector<double> zoneRadii;
        std::vector<double> zoneHeights;
        double run = 0.0;
        for (size_t i = 0; i + 1 < zone.size(); ++i) {
            if (zone[i] < EmptyRadius) {
                // Empty samples before the first ring are skipped; an empty one after it ends the
                // zone.
                if (!zoneRadii.empty())
                    break;
                f -= SampleStep;
            } else if (zoneRadii.empty()) {
                zoneRadii.push_back(zone[i]);
                run = SampleStep;
            } else if (std::fabs(zoneRadii.back() - zone[i]) > SampleStep) {
                // A new ring starts only when the radius has moved more than one step from the
                // last ring, which keeps the mesh small. The height pushed is the distance run
                // since that last ring.
                zoneRadii.push_back(zone[i]);
                zoneHeights.push_back(run);
                run = SampleStep;
            } else {
                run += SampleStep;
            }
        }
        zoneLayer->SetDerived();
        zoneLayer->SetOffset(body->GetOffset() - f);
        // The stretch after the last ring is not emitted: one radius more than heights.
        if (zoneHeights.empty()) {
            zoneRadii = body->GetRadii();
            zoneHeights = body->GetHeights();
        }
        zoneLayer->SetHeights(zoneHeights);
        zoneLayer->SetRadii(zoneRadii);
    }
    if (ImplantLayer* channel = d.GetLayer(ChannelLayer)) {
        channel->SetDerived();
        channel->SetOffset(body->GetOffset() - 10.0);
        // The channel is the body extended 10 upwards at its top radius. The first radius appears
        // three times, so the segment of height 0 adds no step here.
        std::vector<double> heights{10.0, 0.0};
        heights.insert(heights.end(), body->GetHeights().begin(), body->GetHeights().end());
        const double top = body->GetRadii().empty() ? 0.0 : body->GetRadii().front();
        std::vector<double> radii{top, top};
        radii.insert(radii.end(), body->GetRadii().begin(), body->GetRadii().end());
        channel->SetHeights(heights);
        channel->SetRadii(radii);
    }
}

// The profiles have to be derived before the loop, since the meshes are built from them. A failure
// stops at that layer, with the meshes before it already rebuilt. A null definition skips the
// building and still returns true.
bool Implant::Generate()
{
    if (m_Definition) {
        UpdateDerivedLayers();
        for (int index = 0; index < m_Definition->GetLayerCount(); ++index) {
            ImplantLayer* layer = m_Definition->GetLayer(index);
            if (layer && !layer->Generate())
                return false;
        }
    }
    UpdateBoundingBoxes();
    PlaceManipulatorAtCenter();
    return true;
}

void Implant::UpdateBoundingBoxes()
{
    if (!m_Definition)
        return;
    bool first = true;
    for (int index = 0; index < m_Definition->GetLayerCount(); ++index) {
        ImplantLayer* layer = m_Definition->GetLayer(index);
        if (!layer)
            continue;
        layer->UpdateBoundingBox();
        const Math::BoundingBox box = layer->GetBoundingBox();
        // The first layer present replaces the old box instead of widening it, so the box can
        // shrink when the layers do.
        if (first)
            m_AllLayersBox = box;
        else
            m_AllLayersBox.IncludeBox(box);
        first = false;
        if (index == 0)
            m_BodyBox = box;
    }
}

void Implant::BuildLayerCellTrees()
{
    if (!m_Definition)
        return;
    for (int index = 0; index < m_Definition->GetLayerCount(); ++index) {
        if (ImplantLayer* layer = m_Definition->GetLayer(index))
            layer->BuildCellTree();
    }
}

void Implant::PlaceManipulatorAtCenter()
{
    // Refreshes the boxes itself, so it can also be called without Generate.
    UpdateBoundingBoxes();
    const Math::Point centre = m_AllLayersBox.min + (m_AllLayersBox.max - m_AllLayersBox.min) * 0.5f;
    // An active point other than 1 counts as 0, which keeps the index within the two points.
    const int active = m_State.activeManipulatorPoint == 1 ? 1 : 0;
    // The box is in implant coordinates; the implant's matrix takes its centre into the scene.
    m_State.manipulatorPoints[active] = centre.Transform(GetMatrix());
}

// This and the four notifications below do nothing for an implant without an owner.
void Implant::UpdateDrawing()
{
    if (GetOwner())
        GetOwner()->UpdateDrawing();
}

void Implant::UpdateViews()
{
    if (GetOwner())
        GetOwner()->UpdateViews();
}

void Implant::UpdateGeometry()
{
    if (GetOwner())
        GetOwner()->UpdateGeometry();
}

void Implant::UpdateState()
{
    if (GetOwner())
        GetOwner()->UpdateState();
}

void Implant::StateModified()
{
    if (GetOwner())
        GetOwner()->StateModified();
}

void Implant::RecordHistory(History::HistorySet* set)
{
    // The command covers the state only; a change of the definition has to be recorded separately.
    auto* command = new HistoryCommandImplant(set, HistoryCommandImplant::State, GetOwner(), this);
    if (set)
        set->AddCommand(command);
    else
        History::HistoryManager::GetInstance()->AddCommand(command);
}

void Implant::PlaceManipulator()
{
    // Fixed scene axes: they do not turn with the implant.
    xAxisHandle = Math::Point(-20.0f, 0.0f, 0.0f);
    yAxisHandle = Math::Point(0.0f, -20.0f, 0.0f);
    zAxisHandle = Math::Point(0.0f, 0.0f, 20.0f);
}

} // namespace Tovo::Implants
