// The arch and bracket chunks of a model file: placement and offsets of the two jaw arches, the
// Fiorelli arch points and the lab bracket records with their axis flags and reference points.
// Points are stored in file axes and turned a quarter about z into the scene's.
#include "tovo/geometry/Geometry.h"

#include "tovo/arches/Arch.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/ModelFileFields.h"
#include "tovo/math/Matrix.h"
#include "tovo/utils/Log.h"

#include <algorithm>
#include <memory>
#include <new>

namespace Tovo::Geometry {

namespace {

// Four quadrants of eight positions. The bracket chunks hold no position number: a record belongs
// to the position whose turn it is, so a skipped or extra read shifts all records behind it.
constexpr int BracketPositions = 32;
// An arch keeps two such sets side by side in toothOffsets, in slots 0 to 7 and slots 8 to 15.
constexpr int ArchOffsetCount = 8;
constexpr int SpareBracketWords = 9;

// The Fiorelli points are mirrored in x before the quarter turn: (x, y, z) becomes (-y, -x, z).
Math::Point FiorelliTurned(const Math::Point& p)
{
    // For example (2, 5, 1) is mirrored to (-2, 5, 1) and then turned to (-5, -2, 1).
    return Turned(Math::Point(-p.x, p.y, p.z));
}

// One arch record of the arches chunk into arch.
bool ReadArchRecord(ModelFileFields& fields, Arches::Arch& arch)
{
    std::int32_t curve = 0;
    Math::Point position;
    Math::Point scale;
    Math::Point rotation;
    float begin = 0.0f;
    float end = 0.0f;
    float middle = 0.0f;
    if (!fields.Int(curve))
        return false;
    // A negative number keeps the form the arch already has; cast to size_t it would become a huge
    // index. The form is chosen before the rest is read, so it stays changed if a later read
    // fails.
    if (curve >= 0)
        arch.SelectForm(static_cast<std::size_t>(curve));
    // The values go into locals first, so a record that breaks off here writes none of them into
    // the arch parameters.
    if (!fields.FilePoint(position) || !fields.FilePoint(scale) || !fields.FilePoint(rotation) ||
        !fields.Float(begin) || !fields.Float(end) || !fields.Float(middle))
        return false;
    Math::Matrix placement;
    // Of the stored rotation just the z angle is used; x and y are read to reach the fields behind
    // them.
    placement.RotateZ(rotation.z);
    // The same quarter turn as for points: a file position of (10, 4, 0) is placed at (-4, 10, 0).
    placement.Translate(-position.y, position.x, position.z);
    Arches::ArchParameters& p = arch.GetParameters();
    p.position = placement.GetTranslation();
    p.rotation = placement.GetRotationAngles();
    // The quarter turn swaps the x and y axes, so their factors swap too, without a sign change
    // because a scale has no direction: (1.2, 0.9, 1) becomes (0.9, 1.2, 1).
    p.scale = Math::Point(scale.y, scale.x, scale.z);
    p.beginClipping = begin;
    p.endClipping = end;
    p.middlePointOffset = middle;
    return true;
}

// Appends the turned points of a Fiorelli curve chunk to curve.
bool ReadFiorelliCurve(std::istream& stream, std::int32_t size, const char* reader, std::vector<Math::Point>& curve)
{
    ModelFileFields fields(stream, size, reader);
    // No point count is read; the chunk size ends the loop. Points are added behind those the
    // curve already holds, and the ones read before a failure stay in it.
    while (fields.HasMore()) {
        fields.Number(1);
        Math::Point point;
        if (!fields.FilePoint(point))
            return false;
        curve.push_back(FiorelliTurned(point));
    }
    return true;
}

// A point with its set flag and object code (15 bytes), turned.
bool ReadFlaggedSlot(ModelFileFields& fields, Math::GeometryObjectPoint& slot, bool& set)
{
    // The point is turned once all three fields are in. After a failure it may still be in file
    // axes, so the caller must not use the slot.
    if (!fields.FilePoint(slot.point) || !fields.Flag(set) || !fields.ObjectCode(slot.objectId))
        return false;
    slot.point = Turned(slot.point);
    return true;
}

// One turned point read with the given read number.
bool ReadTurnedPoint(ModelFileFields& fields, int number, Math::Point& point)
{
    fields.Number(number);
    if (!fields.FilePoint(point))
        return false;
    point = Turned(point);
    return true;
}

// One 325-byte lab bracket record into tooth.
bool ReadLabBracket(ModelFileFields& fields, Brackets::BracketTooth& tooth)
{
    // The settings are written straight into the tooth, so a failed read leaves it half filled and
    // the caller has to discard it.
    Brackets::BracketSettings& s = tooth.GetSettings();
    for (int i = 0; i < 4; ++i) {
        Math::GeometryObjectPoint point;
        bool set = false;
        if (!ReadTurnedPoint(fields, 1, point.point))
            return false;
        fields.Number(2);
        if (!fields.Flag(set) || !fields.ObjectCode(point.objectId))
            return false;
        tooth.SetMeasurementPoint(i, point, set);
    }
    fields.Number(3);
    // The operands stand in file order and || stops at the first failure, so they cannot be
    // regrouped by meaning.
    if (!fields.Float(s.mesioDistalRatio) || !fields.Float(s.axisRatio) || !fields.Float(s.contourPosition) ||
        !fields.Float(s.angulation) || !fields.Flag(s.bracketUsed) || !fields.Flag(s.onWire) ||
        !fields.Flag(s.placed) || !fields.Byte(s.fileByte) || !fields.Float(s.distanceToPrevious) ||
        !ReadTurnedPoint(fields, 12, s.wirePoint.point))
        return false;
    // The slot points, and the axis pair points after them, have no object code in the record;
    // their ids keep what the default constructor gives.
    for (int i = 0; i < 4; ++i) {
        Math::GeometryObjectPoint point;
        if (!ReadTurnedPoint(fields, 13, point.point))
            return false;
        s.slotPoints[i] = point;
    }
    for (int i = 0; i < 4; ++i) {
        Math::GeometryObjectPoint point;
        if (!ReadTurnedPoint(fields, 14, point.point))
            return false;
        tooth.SetAxisPairPoint(i, point);
    }
    for (int i = 0; i < 2; ++i) {
        Math::Point point;
        if (!ReadTurnedPoint(fields, 15, point))
            return false;
        tooth.SetStoredConeAxisPoint(i, Math::GeometryObjectPoint(point, 0));
    }
    fields.Number(17);
    if (!fields.Int(s.fileInt) || !fields.Flag(s.fileFlag))
        return false;
    // These 9 x 4 = 36 bytes are not kept, but they must be consumed because the names follow
    // directly behind them.
    for (int i = 0; i < SpareBracketWords; ++i) {
        std::uint32_t spare = 0;
        fields.Number(19);
        if (!fields.Word(spare))
            return false;
    }
    fields.Number(20);
    if (!fields.Name(s.name1) || !fields.Name(s.name2) || !fields.Word(s.fileValue))
        return false;
    return true;
}

} // namespace

// The two records are told apart by their order alone, maxilla first. If the mandible's record
// fails, the maxilla's has already been applied.
bool Geometry::LoadTOVOArches(std::istream& stream, std::int32_t size)
{
    if (!m_MaxillaArch || !m_MandibleArch) {
        Utils::WriteLog("Geometry::LoadTOVOArches arch objects not found");
        return false;
    }
    ModelFileFields fields(stream, size, "LoadTOVOArches");
    if (!ReadArchRecord(fields, *m_MaxillaArch))
        return false;
    fields.Number(8);
    return ReadArchRecord(fields, *m_MandibleArch);
}

bool Geometry::LoadTOVOArchesOffsets(std::istream& stream, std::int32_t size)
{
    if (!m_MaxillaArch || !m_MandibleArch) {
        Utils::WriteLog("Geometry::LoadTOVOArchesOffsets arch objects not found");
        return false;
    }
    // File order: the maxilla's second set, its first, the mandible's first, its second.
    struct OffsetArray {
        Arches::Arch* arch;
        int firstSlot;
    };
    // Set a of the file goes to arrays[a]: set 0 fills maxilla slots 8 to 15, set 1 maxilla slots
    // 0 to 7, set 2 mandible slots 0 to 7 and set 3 mandible slots 8 to 15.
    const OffsetArray arrays[] = {
        {m_MaxillaArch, ArchOffsetCount}, {m_MaxillaArch, 0}, {m_MandibleArch, 0}, {m_MandibleArch, ArchOffsetCount}};
    ModelFileFields fields(stream, size, "LoadTOVOArchesOffsets");
    for (int a = 0; a < 4; ++a) {
        // A set is copied to its arch after all eight values are read, so a failure never leaves a
        // set half replaced; sets finished earlier stay.
        float values[ArchOffsetCount];
        for (float& value : values) {
            fields.Number(a + 1);
            if (!fields.Float(value))
                return false;
        }
        float* offsets = arrays[a].arch->GetParameters().toothOffsets + arrays[a].firstSlot;
        std::copy(values, values + ArchOffsetCount, offsets);
    }
    return true;
}

// The Fiorelli readers lay the teeth out again after each chunk, whatever order the chunks come in.
bool Geometry::LoadTOVOFiorelliArchUpper(std::istream& stream, std::int32_t size)
{
    // The result is held back so that the curves are updated after a failed read too, with the
    // points that were added before it.
    const bool read = ReadFiorelliCurve(stream, size, "LoadTOVOFiorelliArchUpper", m_FiorelliArch.GetCurve(true));
    m_FiorelliArch.UpdateCurves();
    return read;
}

bool Geometry::LoadTOVOFiorelliArchLower(std::istream& stream, std::int32_t size)
{
    const bool read = ReadFiorelliCurve(stream, size, "LoadTOVOFiorelliArchLower", m_FiorelliArch.GetCurve(false));
    m_FiorelliArch.UpdateCurves();
    return read;
}

bool Geometry::LoadTOVOFiorelliArchPoints(std::istream& stream, std::int32_t size)
{
    ModelFileFields fields(stream, size, "LoadTOVOFiorelliArchPoints");
    while (fields.HasMore()) {
        std::uint8_t list = 0;
        Math::Point point;
        fields.Number(1);
        if (!fields.Byte(list) || !fields.FilePoint(point))
            return false;
        // Lists 0 to 3 exist. A record with a higher number has been read in full by now, so
        // dropping it keeps the next one aligned.
        if (list <= 3)
            m_FiorelliArch.GetToothPoints(list).push_back(FiorelliTurned(point));
    }
    m_FiorelliArch.UpdateCurves();
    return true;
}

bool Geometry::LoadTOVOLabBrackets(std::istream& stream, std::int32_t size)
{
    // An empty chunk means no brackets and counts as success; otherwise the loop would ask for 32
    // records.
    if (size == 0)
        return true;
    ModelFileFields fields(stream, size, "LoadTOVOLabBrackets");
    for (int position = 0; position < BracketPositions; ++position) {
        // The last position of each quadrant carries the tooth before it.
        const int toothIndex = position % 8 == 7 ? position - 1 : position;
        std::unique_ptr<Brackets::BracketTooth> tooth(new (std::nothrow) Brackets::BracketTooth(this, toothIndex, 0));
        if (!tooth) {
            Utils::WriteLog("Geometry::LoadTOVOLabBrackets memory error");
            return false;
        }
        // On failure the unique_ptr frees the partly read tooth; brackets stored for earlier
        // positions remain.
        if (!ReadLabBracket(fields, *tooth))
            return false;
        // This has to follow the record read, which supplies the stored cone axis points. The axis
        // counts as not computed until LoadTOVOLabBracketsReferencePoints brings the axis points.
        tooth->ExtendConeAxis();
        tooth->SetAxisComputed(false);
        // A reference to the map entry, created as null if the position is new. The map owns its
        // brackets, so a bracket already there is deleted before the new one takes its place.
        Brackets::BracketTooth*& stored = m_BracketTeeth[position];
        if (stored) {
            Utils::WriteLog("This bracket is doubled for tooth nTh=%d", position);
            delete stored;
        }
        stored = tooth.release();
    }
    return true;
}

bool Geometry::LoadTOVOLabBracketsIsAxisRevert(std::istream& stream, std::int32_t size)
{
    if (size == 0)
        return true;
    ModelFileFields fields(stream, size, "LoadTOVOLabBracketsIsAxisRevert");
    for (int position = 0; position < BracketPositions; ++position) {
        const auto found = m_BracketTeeth.find(position);
        bool reverted = false;
        fields.Number(1);
        // A missing bracket is logged but is no error. Its flag is still read, or the next
        // position would get the wrong one.
        if (found == m_BracketTeeth.end() || !found->second) {
            Utils::WriteLog("Geometry::LoadTOVOLabBracketsIsAxisRevert bracket not found");
            if (!fields.Flag(reverted))
                return false;
            continue;
        }
        if (!fields.Flag(reverted))
            return false;
        found->second->GetSettings().axisReverted = reverted;
    }
    return true;
}

// Works on brackets that already exist, so the lab bracket chunk has to be loaded before this one
// for the points to be kept.
bool Geometry::LoadTOVOLabBracketsReferencePoints(std::istream& stream, std::int32_t size)
{
    ModelFileFields fields(stream, size, "LoadTOVOLabBracketsReferencePoints");
    for (int position = 0; position < BracketPositions; ++position) {
        Math::GeometryObjectPoint points[6];
        bool set[6] = {};
        // Slots 0 to 3 are the reference points and slots 4 and 5 the axis points: 6 x 15 = 90
        // bytes per position. A failed read returns before the measurements at the end are made.
        for (int i = 0; i < 6; ++i) {
            fields.Number(i + 1);
            if (!ReadFlaggedSlot(fields, points[i], set[i]))
                return false;
        }
        // A position without a bracket tooth has its record read and dropped.
        const auto found = m_BracketTeeth.find(position);
        if (found == m_BracketTeeth.end() || !found->second)
            continue;
        Brackets::BracketTooth& tooth = *found->second;
        for (int i = 0; i < 4; ++i) {
            tooth.SetReferencePoint(i, points[i]);
            tooth.SetReferencePointSet(i, set[i]);
        }
        for (int i = 0; i < 2; ++i) {
            tooth.SetAxisPoint(i, points[4 + i]);
            tooth.SetAxisPointSet(i, set[4 + i]);
        }
        // Replaces the false set by LoadTOVOLabBrackets, now that both axis points come from the
        // file.
        tooth.SetAxisComputed(true);
    }
    // The axes are complete now: the tooth widths and the midline between teeth 11 and 41.
    CreateToothAxisMeasurements();
    CreateMidlineMeasurement();
    return true;
}

} // namespace Tovo::Geometry
