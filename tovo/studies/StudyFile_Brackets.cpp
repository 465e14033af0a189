// The bracket chunks of a scene's run: one LAB_BRACKET record per bracket tooth (read in all its
// versions, written as the newest) and the two placement values stored after it.

#include "tovo/studies/Study.h"

#include "tovo/brackets/BracketTooth.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"

#include <memory>
#include <new>
#include <string>

namespace Tovo::Studies {

namespace {

// The versions of the bracket record: the chunk id says which fields it holds.
constexpr std::uint32_t AfterModeVersion = 0x959;
// Each higher id keeps the fields of the lower ones and adds its own, which is why the reader can
// test with >=. A 0x1020 record thus has the extra value and the after-mode angulation, but no
// axis points.
constexpr std::uint32_t ExtraValueVersion = 0x95a;
constexpr std::uint32_t RefineAngulationVersion = 0x1020;
constexpr std::uint32_t AxisPointsVersion = 0x1021;
constexpr std::uint32_t BracketPlacementChunk = 0x1800;
// The record's fixed bytes; its two names add their own sizes.
constexpr std::uint32_t BracketRecordLength = 535;
// Three 4-byte values: tooth index, then the two placement values.
constexpr std::uint32_t BracketPlacementLength = 12;

// The reader's log lines: "Study::LoadChunkLAB_BRACKET read" + the field's word + " error(" + the
// number + ")".
class BracketFields {
public:
    // Keeps a reference only, so the chunk must outlive this object.
    explicit BracketFields(StudyChunkReader& chunk) : m_Chunk(chunk) {}

    // Gives access to the reads that have no wrapper here, namely the two study strings.
    StudyChunkReader& Chunk() { return m_Chunk; }
    // Fails the field with its log line.
    bool Fail(const char* word, const char* number)
    {
        // An empty word gives "read error(8)", while " Library" gives "read Library error(1)"; a
        // word therefore carries its own leading space.
        Utils::WriteLog("Study::LoadChunkLAB_BRACKET read%s error(%s)", word, number);
        return false;
    }
    // Logs only when the read fails, because Fail is the right side of the ||; callers can chain
    // fields and stop at the first bad one.
    bool U32(std::uint32_t& value, const char* word, const char* number)
    {
        return m_Chunk.ReadU32(value) || Fail(word, number);
    }
    bool F32(float& value, const char* word, const char* number)
    {
        return m_Chunk.ReadF32(value) || Fail(word, number);
    }
    bool Byte(std::uint8_t& value, const char* word, const char* number)
    {
        return m_Chunk.ReadBytes(&value, 1) || Fail(word, number);
    }
    // A byte of which any value but zero sets the flag.
    bool NonZero(bool& value, const char* number)
    {
        std::uint8_t byte = 0;
        if (!Byte(byte, "", number))
            return false;
        value = byte != 0;
        return true;
    }
    // A point record: x, y, z, object id and value, each with its own number.
    bool Record(Math::GeometryObjectPoint& record, const char* const numbers[5])
    {
        // Both are read unsigned and converted afterwards, so the -1 that WriteRecord stores as a
        // signed value comes back as -1.
        std::uint32_t id = 0;
        std::uint32_t value = 0;
        if (!F32(record.point.x, "", numbers[0]) || !F32(record.point.y, "", numbers[1]) ||
            !F32(record.point.z, "", numbers[2]) || !U32(id, "", numbers[3]) || !U32(value, "", numbers[4]))
            return false;
        record.objectId = static_cast<std::int32_t>(id);
        record.index = static_cast<std::int32_t>(value);
        return true;
    }
    // A point of the tail followed by its valid flag.
    bool FlaggedPoint(Math::GeometryObjectPoint& record, bool& valid)
    {
        // Only 13 bytes are stored per point, so the record's objectId and index stay as the
        // caller passed them in.
        std::uint8_t flag = 0;
        if (!F32(record.point.x, "", "44") || !F32(record.point.y, "", "45") || !F32(record.point.z, "", "46") ||
            !Byte(flag, " AfterMode", "43"))
            return false;
        valid = flag != 0;
        return true;
    }

private:
    StudyChunkReader& m_Chunk;
};

// Used for the ring points as well as the slot points, so these numbers in the log do not tell the
// two apart.
constexpr const char* PlacementNumbers[5] = {"22", "23", "24", "25", "26"};
constexpr const char* MeasurementNumbers[5] = {"2", "3", "4", "5", "6"};
constexpr const char* AxisPairNumbers[5] = {"27", "28", "29", "30", "31"};
// The y coordinate reports 23, a number the ring and slot records use too.
constexpr const char* ConeAxisNumbers[5] = {"32", "23", "33", "34", "35"};

// Writes 20 bytes in the order BracketFields::Record reads them.
void WriteRecord(StudyChunkWriter& out, const Math::GeometryObjectPoint& record)
{
    out.WriteF32(record.point.x);
    out.WriteF32(record.point.y);
    out.WriteF32(record.point.z);
    out.WriteI32(record.objectId);
    out.WriteI32(record.index);
}

void WriteByte(StudyChunkWriter& out, std::uint8_t value)
{
    out.WriteBytes(&value, 1);
}

// The fields of a bracket record of the given version after its tooth index, in file order,
// into tooth; what the record keeps aside is returned through the arguments.
struct HeldAside {
    // The defaults matter: a record older than 0x959 has no after-mode fields, and one older than
    // 0x1021 has no axis flag, so these values are what FinishBracketRecord then works with.
    std::uint32_t library = 0;
    std::uint32_t bracketNumber = 0;
    std::uint32_t torque = 0;
    bool accepted = false;
    bool afterMode = false;
    float valueAroundSagittal = 0.0f;
    float valueAroundAxial = 0.0f;
    bool axisComputed = false;
};

// Every field the version calls for must be present. On false the tooth is only partly filled and
// has to be discarded, as LoadChunkLAB_BRACKET does.
bool ReadBracketRecord(BracketFields& f, std::uint32_t version, Brackets::BracketTooth& tooth, HeldAside& held)
{
    Brackets::BracketSettings& s = tooth.GetSettings();
    std::uint8_t byte = 0;
    if (!f.U32(held.library, " Library", "1") || !f.U32(held.bracketNumber, " Bracket NR", "1") ||
        !f.U32(held.torque, " Tork", "1") || !f.Byte(byte, " Accept", "1"))
        return false;
    held.accepted = byte != 0;
    // For older ids nothing is skipped in the chunk: the measurement points follow the accept byte
    // directly, and the offset and rings keep the tooth's own defaults.
    if (version >= AfterModeVersion) {
        if (!f.Byte(byte, " AfterMode", "1") || !f.F32(held.valueAroundSagittal, " ValueAroundSagittal", "1") ||
            !f.F32(held.valueAroundAxial, " ValueAroundAxial", "1") || !f.F32(s.offset, " Offset", "1"))
            return false;
        held.afterMode = byte != 0;
        for (Math::GeometryObjectPoint& ring : s.ringPoints)
            if (!f.Record(ring, PlacementNumbers))
                return false;
    }
    // The file holds all four points first and their four flags after them, so the points wait
    // here until each can be set together with its flag.
    Math::GeometryObjectPoint measurement[4];
    bool measurementSet[4] = {};
    for (Math::GeometryObjectPoint& point : measurement)
        if (!f.Record(point, MeasurementNumbers))
            return false;
    for (bool& set : measurementSet)
        if (!f.NonZero(set, "7"))
            return false;
    for (int i = 0; i < 4; ++i)
        tooth.SetMeasurementPoint(i, measurement[i], measurementSet[i]);
    if (!f.F32(s.mesioDistalRatio, "", "8") || !f.F32(s.axisRatio, "", "9") || !f.F32(s.contourPosition, "", "10") ||
        !f.F32(s.angulation, "", "11") || !f.NonZero(s.bracketUsed, "12") || !f.NonZero(s.onWire, "13") ||
        !f.NonZero(s.placed, "14") || !f.Byte(s.fileByte, "", "15") || !f.F32(s.distanceToPrevious, "", "16") ||
        !f.F32(s.wirePoint.point.x, "", "17") || !f.F32(s.wirePoint.point.y, "", "18") ||
        !f.F32(s.wirePoint.point.z, "", "19") || !f.F32(s.wireValue, "", "20") ||
        !f.U32(s.wireSecondValue, "", "21"))
        return false;
    for (Math::GeometryObjectPoint& slot : s.slotPoints)
        if (!f.Record(slot, PlacementNumbers))
            return false;
    // Points 0 and 1 belong to the first end of the axis, 2 and 3 to the second;
    // FinishBracketRecord relies on this pairing.
    for (int i = 0; i < 4; ++i) {
        Math::GeometryObjectPoint pair;
        if (!f.Record(pair, AxisPairNumbers))
            return false;
        tooth.SetAxisPairPoint(i, pair);
    }
    for (int i = 0; i < 2; ++i) {
        Math::GeometryObjectPoint cone;
        if (!f.Record(cone, ConeAxisNumbers))
            return false;
        tooth.SetStoredConeAxisPoint(i, cone);
    }
    std::uint32_t fileInt = 0;
    // Log numbers are passed as text, which allows one such as 35a.
    if (!f.NonZero(s.axisReverted, "35a") || !f.U32(fileInt, "", "36") || !f.NonZero(s.fileFlag, "37") ||
        !f.U32(s.fileValue, "", "38"))
        return false;
    s.fileInt = static_cast<std::int32_t>(fileInt);
    // The names vary in length, so the position of everything after them depends on both having
    // been read in full.
    if (!f.Chunk().ReadStudyString(s.name1))
        return f.Fail("", "39");
    if (!f.Chunk().ReadStudyString(s.name2))
        return f.Fail("", "40");
    if (version >= ExtraValueVersion && !f.F32(s.extraValue, "", "41"))
        return false;
    if (version >= RefineAngulationVersion && !f.F32(s.afterModeAngulation, "", "42"))
        return false;
    if (version >= AxisPointsVersion) {
        // Shares word and number with the valid flags of the points below, so the log line alone
        // does not say which of these bytes failed.
        if (!f.Byte(byte, " AfterMode", "43"))
            return false;
        held.axisComputed = byte != 0;
        // The two axis points, then the four reference points.
        for (int i = 0; i < 6; ++i) {
            Math::GeometryObjectPoint point;
            bool valid = false;
            if (!f.FlaggedPoint(point, valid))
                return false;
            // Rounds 0 and 1 fill axis points 0 and 1; rounds 2 to 5 fill reference points 0 to 3.
            if (i < 2) {
                tooth.SetAxisPoint(i, point);
                tooth.SetAxisPointSet(i, valid);
            } else {
                tooth.SetReferencePoint(i - 2, point);
                tooth.SetReferencePointSet(i - 2, valid);
            }
        }
    }
    return true;
}

// Puts the held-aside fields into the record and derives what follows from them.
void FinishBracketRecord(Brackets::BracketTooth& tooth, const HeldAside& held)
{
    Brackets::BracketSettings& s = tooth.GetSettings();
    s.library = static_cast<int>(held.library);
    tooth.SetBracketNumber(static_cast<int>(held.bracketNumber));
    tooth.SetTorque(static_cast<int>(held.torque));
    s.valueAroundAxial = held.valueAroundAxial;
    s.valueAroundSagittal = held.valueAroundSagittal;
    s.afterMode = held.afterMode;
    // The editing state: in after mode the rings follow the acceptance, else the handles do.
    s.showXAxis = true;
    s.showYAxis = true;
    s.showZAxis = false;
    s.showSagittalRing = held.afterMode;
    s.showAxialRing = held.afterMode;
    if (held.afterMode) {
        // An accepted bracket in after mode keeps the x and y axes shown and hides the z axis and
        // both rings; one not accepted shows all five.
        s.showZAxis = s.showSagittalRing = s.showAxialRing = !held.accepted;
    } else {
        // Outside after mode the rings stay hidden, and acceptance hides all three axes.
        s.showXAxis = s.showYAxis = s.showZAxis = !held.accepted;
    }
    s.accepted = held.accepted;
    tooth.SetAxisComputed(held.axisComputed);
    // Also taken for every record older than 0x1021, whose flag keeps its default of false. Axis
    // points that were read from the chunk are replaced here.
    if (!held.axisComputed) {
        for (int end = 0; end < 2; ++end) {
            // Starts from the stored point so that its objectId and index survive; only the
            // coordinates are replaced.
            Math::GeometryObjectPoint axis = tooth.GetStoredAxisPoint(end);
            const Math::Point a = tooth.GetAxisPairPoint(2 * end).point;
            const Math::Point b = tooth.GetAxisPairPoint(2 * end + 1).point;
            // The middle of the end's pair: (2, 0, 4) and (4, 2, 4) give (3, 1, 4).
            axis.point = Math::Point((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
            tooth.SetAxisPoint(end, axis);
        }
    }
    // Comes after the reader has set all four measurement points and their flags.
    tooth.ClearIncompleteMeasurementPoints();
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkLAB_BRACKET(StudyChunkReader& chunk, std::uint32_t id)
{
    if (!m_CurrentScene)
        return false;
    BracketFields fields(chunk);
    std::uint32_t toothIndex = 0;
    // Read ahead of the rest because the tooth's constructor takes the index.
    if (!fields.U32(toothIndex, "", "1"))
        return false;
    // The nothrow form returns null when memory runs out, so that case ends as a logged load
    // failure and not as an exception.
    std::unique_ptr<Brackets::BracketTooth> tooth(
        new (std::nothrow) Brackets::BracketTooth(m_CurrentScene, static_cast<int>(toothIndex), 0));
    if (!tooth)
        return fields.Fail("", "0");
    HeldAside held;
    // Nothing has been added to the scene yet, so on failure the unique_ptr deletes the tooth and
    // the scene's brackets are unchanged.
    if (!ReadBracketRecord(fields, id, *tooth, held))
        return false;
    FinishBracketRecord(*tooth, held);
    // The map holds plain pointers. Ownership passes to it only after emplace reports an
    // insertion; for a duplicate index the unique_ptr still owns the new tooth and deletes it, and
    // the load succeeds.
    std::map<int, Brackets::BracketTooth*>& teeth = m_CurrentScene->GetBracketTeeth();
    // A tooth index already held keeps its first tooth.
    if (teeth.emplace(static_cast<int>(toothIndex), tooth.get()).second)
        tooth.release();
    return true;
}

bool Study::LoadChunkBracketPlacement(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    std::uint32_t toothIndex = 0;
    std::uint32_t valueA = 0;
    std::uint32_t valueB = 0;
    // All three values are read before any is applied. A chunk too short for them is ignored and
    // does not fail the load.
    if (!chunk.ReadU32(toothIndex) || !chunk.ReadU32(valueA) || !chunk.ReadU32(valueB))
        return true;
    const auto& teeth = m_CurrentScene->GetBracketTeeth();
    const auto found = teeth.find(static_cast<int>(toothIndex));
    // Values for an index without a tooth are dropped, so the tooth's bracket record has to be
    // loaded first.
    if (found != teeth.end() && found->second) {
        found->second->GetSettings().placementValueA = valueA;
        found->second->GetSettings().placementValueB = valueB;
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveLabBrackets(StudyChunkWriter& out)
{
    // Needs a current scene. The map yields its teeth in ascending index order, and null entries
    // produce no chunks.
    for (const auto& [index, tooth] : m_CurrentScene->GetBracketTeeth()) {
        if (!tooth)
            continue;
        const Brackets::BracketSettings& s = tooth->GetSettings();
        // The fixed 535 bytes are 30 up to the offset, 360 for 18 point records of 20, 48 for the
        // measurement flags through the second wire value, 10 from axisReverted to fileValue, 8
        // for the two late floats and 79 for the axis tail. Four measurement, four pair and two
        // cone records leave eight for rings and slots together.
        out.WriteChunkHeader(AxisPointsVersion, BracketRecordLength + StudyChunkWriter::StudyStringSize(s.name1) +
                                                    StudyChunkWriter::StudyStringSize(s.name2));
        out.WriteU32(static_cast<std::uint32_t>(index));
        out.WriteU32(static_cast<std::uint32_t>(s.library));
        out.WriteU32(static_cast<std::uint32_t>(tooth->GetBracketNumber()));
        out.WriteU32(static_cast<std::uint32_t>(tooth->GetTorque()));
        out.WriteFlag(s.accepted);
        out.WriteFlag(s.afterMode);
        out.WriteF32(s.valueAroundSagittal);
        out.WriteF32(s.valueAroundAxial);
        out.WriteF32(s.offset);
        for (const Math::GeometryObjectPoint& ring : s.ringPoints)
            WriteRecord(out, ring);
        for (int i = 0; i < 4; ++i)
            WriteRecord(out, tooth->GetMeasurementPoint(i));
        for (int i = 0; i < 4; ++i)
            out.WriteFlag(tooth->IsMeasurementPointSet(i));
        out.WriteF32(s.mesioDistalRatio);
        out.WriteF32(s.axisRatio);
        out.WriteF32(s.contourPosition);
        out.WriteF32(s.angulation);
        out.WriteFlag(s.bracketUsed);
        out.WriteFlag(s.onWire);
        out.WriteFlag(s.placed);
        // Written as the raw byte it was read as, while the flags around it are reduced to zero or
        // not zero on loading.
        WriteByte(out, s.fileByte);
        out.WriteF32(s.distanceToPrevious);
        WritePoint(out, s.wirePoint.point);
        out.WriteF32(s.wireValue);
        out.WriteU32(s.wireSecondValue);
        for (const Math::GeometryObjectPoint& slot : s.slotPoints)
            WriteRecord(out, slot);
        for (int i = 0; i < 4; ++i)
            WriteRecord(out, tooth->GetAxisPairPoint(i));
        for (int i = 0; i < 2; ++i)
            WriteRecord(out, tooth->GetStoredConeAxisPoint(i));
        out.WriteFlag(s.axisReverted);
        out.WriteI32(s.fileInt);
        out.WriteFlag(s.fileFlag);
        out.WriteU32(s.fileValue);
        out.WriteStudyString(s.name1);
        out.WriteStudyString(s.name2);
        out.WriteF32(s.extraValue);
        out.WriteF32(s.afterModeAngulation);
        out.WriteFlag(tooth->IsAxisComputed());
        // Six points of 12 bytes plus a flag byte, axis points first, matching the split at index
        // 2 in ReadBracketRecord. Their objectId and index are not stored.
        for (int i = 0; i < 2; ++i) {
            WritePoint(out, tooth->GetStoredAxisPoint(i).point);
            out.WriteFlag(tooth->IsAxisPointSet(i));
        }
        for (int i = 0; i < 4; ++i) {
            WritePoint(out, tooth->GetStoredReferencePoint(i).point);
            out.WriteFlag(tooth->IsReferencePointSet(i));
        }
        // Follows its own bracket record directly, so that on loading the tooth is already in the
        // map when these values look for it.
        out.WriteChunkHeader(BracketPlacementChunk, BracketPlacementLength);
        out.WriteU32(static_cast<std::uint32_t>(index));
        out.WriteU32(s.placementValueA);
        out.WriteU32(s.placementValueB);
    }
    // Single writes are not tested; the writer's state is checked once, after the last tooth.
    return out.Good();
}

} // namespace Tovo::Studies
