// The arch chunks of a scene's run: the two jaw arches, the Fiorelli arch (curves, tooth-point
// lists, spacing) and the two arch curves.

#include "tovo/studies/Study.h"

#include "tovo/arches/Arch.h"
#include "tovo/arches/ArchCurve.h"
#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/arches/FiorelliArch.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"

#include <algorithm>

namespace Tovo::Studies {

namespace {

// Moves arch data between the current scene's live objects and tagged chunks, with every loader
// matched by a writer that keeps the same field order. Loaders fill the scene as they read, so a
// failed read leaves the values before it in place. The jaw arches need their full record, while
// spacing values and arch curve points may run past the chunk's end. Fiorelli loaders call
// UpdateCurves only once a chunk has been read completely. Writers put the length ahead of the
// data, so the sizes here must change together with the fields.
constexpr std::uint32_t ArchChunkLength = 122;
constexpr std::uint32_t PointSize = 12;
constexpr std::uint32_t FiorelliPointRecordSize = 13;
// Eight triples of three 4-byte floats, 96 bytes, which is what WriteSpacingSet has to produce for
// each set.
constexpr std::uint32_t SpacingSetSize = 8 * 3 * 4;
constexpr std::uint32_t UpperArchCurveChunk = 0x2000;
constexpr std::uint32_t LowerArchCurveChunk = 0x2100;
constexpr int FiorelliLists = 4;
constexpr int OffsetsPerSet = 8;
// More zero points than this past the chunk's end is a damaged count, not a short chunk.
constexpr std::uint32_t MaxMissingCurvePoints = 1u << 16;

// A bounded value: read while the chunk holds bytes, else value keeps what it holds.
bool ReadBoundedF32(StudyChunkReader& chunk, float& value)
{
    // Only a fully used-up chunk counts as ended: with one to three bytes left ReadF32 is still
    // called and its result decides.
    return chunk.Remaining() == 0 || chunk.ReadF32(value);
}

// A spacing set stored triple by triple as first addition, gap, second addition, with the
// triple's three read numbers starting at firstNumber; number holds the one that failed.
bool ReadSpacingSet(StudyChunkReader& chunk, Arches::ToothSpacingSet& set, int firstNumber, int& number)
{
    for (Arches::ToothSpacing& spacing : set) {
        float* fields[3] = {&spacing.firstAddition, &spacing.gap, &spacing.secondAddition};
        for (int i = 0; i < 3; ++i) {
            // Set before the read so that it is right on failure. With firstNumber 7, a failing
            // gap reports 8, whichever triple it belongs to.
            number = firstNumber + i;
            if (!ReadBoundedF32(chunk, *fields[i]))
                return false;
        }
    }
    return true;
}

// The order within a triple is fixed by the fields array in ReadSpacingSet; swapping two writes
// here would swap the values on the next load.
void WriteSpacingSet(StudyChunkWriter& out, const Arches::ToothSpacingSet& set)
{
    for (const Arches::ToothSpacing& spacing : set) {
        out.WriteF32(spacing.firstAddition);
        out.WriteF32(spacing.gap);
        out.WriteF32(spacing.secondAddition);
    }
}

// Appends the chunk's points to curve.
bool LoadFiorelliCurve(Geometry::Geometry* scene, bool upper, StudyChunkReader& chunk)
{
    const char* name = upper ? "FIORELLIARCH_UPPER" : "FIORELLIARCH_LOWER";
    if (!scene) {
        Utils::WriteLog("Study::LoadChunk%s geometry not found", name);
        return false;
    }
    // Points are added behind what the curve already holds, so a second chunk for the same jaw
    // extends the curve instead of replacing it.
    std::vector<Math::Point>& curve = scene->GetFiorelliArch().GetCurve(upper);
    while (chunk.Remaining() > 0) {
        Math::Point point;
        // No bounded reads here: the point count comes from the chunk length alone, so a length
        // that is not a multiple of 12 ends in a failed read.
        if (!chunk.ReadF32(point.x) || !chunk.ReadF32(point.y) || !chunk.ReadF32(point.z)) {
            Utils::WriteLog("Study::LoadChunk%s read error(1)", name);
            return false;
        }
        curve.push_back(point);
    }
    scene->GetFiorelliArch().UpdateCurves();
    return true;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Study::ReadArch(StudyChunkReader& chunk, Arches::Arch& arch, int& number)
{
    Arches::ArchParameters& p = arch.GetParameters();
    std::uint32_t form = 0;
    std::uint32_t boltonMode = 0;
    // number follows the field being read, for the caller's log line: 1 the form, 2 to 4 the lock
    // and clipping, 5 to 7 the three points, 8 to 10 the Bolton flag, middle offset and mode, 11
    // and 12 the two offset sets.
    number = 1;
    if (!chunk.ReadU32(form))
        return false;
    // Selected before the other parameters are read, so the values stored in the chunk are the
    // last ones written to p.
    arch.SelectForm(form);
    Math::Point* points[3] = {&p.scale, &p.position, &p.rotation};
    // The comma operator raises number ahead of its read, and the short circuit stops both at the
    // first failure, leaving number on the field that failed.
    if (!(++number, chunk.ReadFlag(p.locked)) || !(++number, chunk.ReadF32(p.beginClipping)) ||
        !(++number, chunk.ReadF32(p.endClipping)))
        return false;
    for (Math::Point* point : points) {
        ++number;
        if (!ReadPoint(chunk, *point))
            return false;
    }
    if (!(++number, chunk.ReadFlag(p.showBolton)) || !(++number, chunk.ReadF32(p.middlePointOffset)) ||
        !(++number, chunk.ReadU32(boltonMode)))
        return false;
    p.boltonMode = static_cast<int>(boltonMode);
    // The 16 offsets are read as two runs of eight, so a failure reports only the run: offset 9
    // lies in the second and gives 12.
    for (int set = 0; set < 2; ++set) {
        ++number;
        for (int i = 0; i < OffsetsPerSet; ++i)
            if (!chunk.ReadF32(p.toothOffsets[set * OffsetsPerSet + i]))
                return false;
    }
    return true;
}

// A null arch fails without a log line; a failed read logs the chunk's name and field number. The
// arch is filled in place, so it keeps the fields read before the failure.
bool Study::LoadArch(StudyChunkReader& chunk, Arches::Arch* arch, const char* name)
{
    if (!arch)
        return false;
    int number = 0;
    if (!ReadArch(chunk, *arch, number)) {
        Utils::WriteLog("Study::LoadChunk%s read error(%d)", name, number);
        return false;
    }
    return true;
}

void Study::WriteArch(StudyChunkWriter& out, std::uint32_t id, const Arches::Arch& arch)
{
    const Arches::ArchParameters& p = arch.GetParameters();
    // The 122 bytes are form 4, lock 1, clipping 8, three points 36, Bolton flag 1, middle offset
    // 4, mode 4 and 16 offsets 64. A field added below needs the same change in ArchChunkLength
    // and ReadArch.
    out.WriteChunkHeader(id, ArchChunkLength);
    // A negative form index is stored as 0, since the field is unsigned; such an arch is reloaded
    // with form 0.
    out.WriteU32(static_cast<std::uint32_t>(std::max(arch.GetFormIndex(), 0)));
    out.WriteFlag(p.locked);
    out.WriteF32(p.beginClipping);
    out.WriteF32(p.endClipping);
    for (const Math::Point* point : {&p.scale, &p.position, &p.rotation})
        WritePoint(out, *point);
    out.WriteFlag(p.showBolton);
    out.WriteF32(p.middlePointOffset);
    out.WriteU32(static_cast<std::uint32_t>(p.boltonMode));
    for (float offset : p.toothOffsets)
        out.WriteF32(offset);
}

bool Study::LoadChunkMAXILLAARCH(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    // A missing scene and a scene without this arch both become null, which LoadArch turns into a
    // failure.
    return LoadArch(chunk, m_CurrentScene ? m_CurrentScene->GetMaxillaArch() : nullptr, "MAXILLAARCH");
}

bool Study::LoadChunkMANDIBLEARCH(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    return LoadArch(chunk, m_CurrentScene ? m_CurrentScene->GetMandibleArch() : nullptr, "MANDIBLEARCH");
}

bool Study::LoadChunkFIORELLIARCH_UPPER(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    return LoadFiorelliCurve(m_CurrentScene, true, chunk);
}

bool Study::LoadChunkFIORELLIARCH_LOWER(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    return LoadFiorelliCurve(m_CurrentScene, false, chunk);
}

bool Study::LoadChunkFIORELLIARCH_POINTS(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene) {
        Utils::WriteLog("Study::LoadChunkFIORELLIARCH_POINTS geometry not found");
        return false;
    }
    Arches::FiorelliArch& fiorelli = m_CurrentScene->GetFiorelliArch();
    while (chunk.Remaining() > 0) {
        std::uint8_t list = 0;
        Math::Point point;
        if (!chunk.ReadBytes(&list, 1)) {
            Utils::WriteLog("Study::LoadChunkFIORELLIARCH_POINTS read error(1)");
            return false;
        }
        if (!ReadPoint(chunk, point)) {
            Utils::WriteLog("Study::LoadChunkFIORELLIARCH_POINTS read error(2)");
            return false;
        }
        // The point has already been read, so a record with a list number of 4 or more is dropped
        // while the next record still starts at the right byte.
        if (list < FiorelliLists)
            fiorelli.GetToothPoints(list).push_back(point);
    }
    fiorelli.UpdateCurves();
    return true;
}

bool Study::LoadChunkFIORELLIARCH_TOOTH_PARAMETERS(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    Arches::FiorelliArch& fiorelli = m_CurrentScene->GetFiorelliArch();
    for (int block = 0; block < 4; ++block) {
        int number = 0;
        // Each block takes three log numbers: block 0 uses 1 to 3, block 2 uses 7 to 9. A chunk
        // that ends early leaves the remaining spacings as they were.
        if (!ReadSpacingSet(chunk, fiorelli.GetToothSpacing(block), 1 + 3 * block, number)) {
            Utils::WriteLog("Study::LoadChunkFIORELLIARCH_TOOTH_PARAMETERS read error(%d)", number);
            return false;
        }
    }
    fiorelli.UpdateCurves();
    return chunk.SkipRest();
}

bool Study::LoadChunkARCH_CURVE(StudyChunkReader& chunk, std::uint32_t id)
{
    if (!m_CurrentScene)
        return false;
    // Any id other than the upper one selects the lower curve.
    Arches::ArchCurve* curve =
        id == UpperArchCurveChunk ? m_CurrentScene->GetUpperArchCurve() : m_CurrentScene->GetLowerArchCurve();
    return curve && LoadArchCurve(chunk, *curve);
}

bool Study::LoadArchCurve(StudyChunkReader& chunk, Arches::ArchCurve& curve)
{
    const auto failed = [](int number) {
        Utils::WriteLog("Study::LoadArchCurve read error(%d)", number);
        return false;
    };
    std::uint32_t count = 0;
    // An empty chunk is accepted: count stays 0, no points are added and both spacing sets keep
    // their values.
    if (chunk.Remaining() > 0 && !chunk.ReadU32(count))
        return failed(1);
    // Dividing the remaining bytes avoids the 32-bit overflow that count * PointSize could reach.
    // With 24 bytes left, counts up to 2 + 65536 pass.
    if (count > chunk.Remaining() / PointSize + MaxMissingCurvePoints)
        return failed(1);
    std::vector<Math::Point>& points = curve.GetPoints();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Made anew for each round, so coordinates past the chunk's end keep the point's initial
        // values and not those of the point before.
        Math::Point point;
        if (!ReadBoundedF32(chunk, point.x))
            return failed(2);
        if (!ReadBoundedF32(chunk, point.y))
            return failed(3);
        if (!ReadBoundedF32(chunk, point.z))
            return failed(4);
        points.push_back(point);
    }
    for (int set = 0; set < 2; ++set) {
        int number = 0;
        // Numbers continue after the point's 2 to 4: the first set reports 5 to 7, the second 8 to
        // 10.
        if (!ReadSpacingSet(chunk, curve.GetSpacing(set), 5 + 3 * set, number))
            return failed(number);
    }
    return chunk.SkipRest();
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveArches(StudyChunkWriter& out)
{
    // Dereferenced without a test, so a current scene must be set before saving.
    Geometry::Geometry& scene = *m_CurrentScene;
    if (const Arches::Arch* maxilla = scene.GetMaxillaArch())
        WriteArch(out, 0x630, *maxilla);
    if (const Arches::Arch* mandible = scene.GetMandibleArch())
        WriteArch(out, 0x640, *mandible);
    const Arches::FiorelliArch& fiorelli = scene.GetFiorelliArch();
    for (const bool upper : {true, false}) {
        const std::vector<Math::Point>& curve = fiorelli.GetCurve(upper);
        out.WriteChunkHeader(upper ? 0xd00 : 0xd10, PointSize * static_cast<std::uint32_t>(curve.size()));
        for (const Math::Point& point : curve)
            WritePoint(out, point);
    }
    // The lists are counted first because the header needs the total length: 5 points over all
    // four lists give 65 bytes.
    std::uint32_t listed = 0;
    for (int list = 0; list < FiorelliLists; ++list)
        listed += static_cast<std::uint32_t>(fiorelli.GetToothPoints(list).size());
    out.WriteChunkHeader(0xd20, FiorelliPointRecordSize * listed);
    for (int list = 0; list < FiorelliLists; ++list) {
        const std::uint8_t tag = static_cast<std::uint8_t>(list);
        for (const Math::Point& point : fiorelli.GetToothPoints(list)) {
            out.WriteBytes(&tag, 1);
            WritePoint(out, point);
        }
    }
    out.WriteChunkHeader(0xd30, 4 * SpacingSetSize);
    for (int block = 0; block < 4; ++block)
        WriteSpacingSet(out, fiorelli.GetToothSpacing(block));
    return out.Good();
}

bool Study::SaveArchCurve(std::uint32_t id, const Arches::ArchCurve& curve, StudyChunkWriter& out)
{
    const std::vector<Math::Point>& points = curve.GetPoints();
    const auto count = static_cast<std::uint32_t>(points.size());
    // Ten points give 120 + 4 + 192 = 316 bytes; an empty curve still takes 196 for its count and
    // spacing sets.
    out.WriteChunkHeader(id, PointSize * count + 4 + 2 * SpacingSetSize);
    out.WriteU32(count);
    for (const Math::Point& point : points)
        WritePoint(out, point);
    WriteSpacingSet(out, curve.GetSpacing(0));
    WriteSpacingSet(out, curve.GetSpacing(1));
    return out.Good();
}

// Needs a current scene. An absent curve is skipped and is no failure; the lower curve is written
// ahead of the upper.
bool Study::SaveArchCurves(StudyChunkWriter& out)
{
    Geometry::Geometry& scene = *m_CurrentScene;
    if (const Arches::ArchCurve* lower = scene.GetLowerArchCurve(); lower && !SaveArchCurve(LowerArchCurveChunk, *lower, out))
        return false;
    if (const Arches::ArchCurve* upper = scene.GetUpperArchCurve(); upper && !SaveArchCurve(UpperArchCurveChunk, *upper, out))
        return false;
    return out.Good();
}

} // namespace Tovo::Studies
