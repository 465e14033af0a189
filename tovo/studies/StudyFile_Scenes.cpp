// The scene writer and the scene-level chunks: parameter block, picture planes, named-matrix
// names, insert sizes, lock digests, grid, notes, segmentation stage and step. Each scene is one
// run of chunks, opened by its scene-start chunk; every reader fills the scene created last.

#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Grid.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <array>

namespace Tovo::Studies {

namespace {

// Writes each listed scene as one run of chunks and reads the scene-level chunks back into
// m_CurrentScene. SaveGeometry makes the scenes current in turn, and SaveSceneRun calls the
// writers in file order, beginning with the scene start. A writer puts the payload length into the
// chunk header before the payload itself, so the two have to be changed together. The loaders
// refuse a chunk when there is no current scene; several store straight into the scene's
// parameters, so a failed read can leave earlier fields already changed. The parameter and picture
// loaders also accept shorter layouts.
constexpr std::uint32_t GeometryChunkLength = 216;
// Two 128-byte matrices, the opacity as an 8-byte double and a 1-byte handle flag: 265 bytes for a
// plane.
constexpr std::uint32_t PicturePlaneRecordSize = 128 + 128 + 8 + 1;
// Five 4-byte image indices and five plane records: 20 + 5 * 265 = 1345 bytes. The loader compares
// against this value to tell the full layout from the older one, so changing it also changes how
// stored chunks are read.
constexpr std::uint32_t PicturesChunkLength = 20 + 5 * PicturePlaneRecordSize;

// Planes 0 to 2 turn about their Y axis only, planes 3 and 4 about their X axis only.
void EnablePlaneRings(OpenGL::BigImageWithMatrix& plane, int index)
{
    // Exactly one ring is on for a plane: index 2 passes (false, false, true), index 3 passes
    // (false, true, false).
    const bool aboutX = index >= 3;
    plane.GetRotateManipulator().SetRingsEnabled(false, aboutX, !aboutX);
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Study::SaveGeometry(StudyChunkWriter& out)
{
    // Each scene's run is written as the current scene; the study's own current scene (an
    // unlisted scratch scene after a model file was opened) is its again afterwards, so that
    // it is neither lost nor taken for a listed one.
    Geometry::Geometry* const current = m_CurrentScene;
    // Starts as true so that a study with no listed scenes counts as written.
    bool written = true;
    for (Geometry::Geometry* scene : m_Scenes) {
        m_CurrentScene = scene;
        written = SaveSceneRun(out);
        // Leaves the loop instead of returning, because the current scene still has to be put back
        // below.
        if (!written)
            break;
    }
    m_CurrentScene = current;
    return written && out.Good();
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveSceneRun(StudyChunkWriter& out)
{
    Geometry::Geometry& scene = *m_CurrentScene;
    // Has to come first: on loading, this chunk creates the scene that the chunks after it fill.
    if (!SaveSceneStart(out, scene))
        return false;
    for (const Geometry::GeometryObject* object : scene.GetObjects()) {
        // A null object fails the save, whereas a null group below is skipped. The false marks a
        // live object; SaveSegmentationData passes true for the snapshot objects.
        if (!object || !SaveGeometryObject(out, *object, false) || !SaveGeometryObjectFollowUps(out, *object))
            return false;
        if (m_Progress)
            m_Progress->Step();
    }
    for (const Geometry::GeometryGroup* group : scene.GetGroups())
        if (group && !SaveGeometryGroup(out, *group))
            return false;
    // The order of these calls is the order of the chunks in the file, and the first writer that
    // fails stops the rest. SaveUnreadRecords has to stay after the images and attached files and
    // before SaveCephalometries, or a kept cephalometry record could end up behind an analysis it
    // is not part of.
    return SaveRegionNotes(out) && SaveSceneParameters(out) && SaveCustomPlanes(out) && SaveMeasurements(out) &&
           SaveAirwaysMeasurements(out) && SaveMacroPrograms(out) && SaveToothMeasurements(out) &&
           SaveSymmetryPoints(out) && SaveParIndex(out) &&
           SaveGeometryImages(out) && SaveGeometryAttachedFiles(out) && SaveUnreadRecords(out) &&
           SaveToothContours(out) && SaveLabBrackets(out) &&
           SaveModelState(out) && SaveArches(out) && SaveGrid(out) && SaveGeometryNotes(out) && SaveGuideLines(out) &&
           SaveGuideLines2D(out) && SaveChecksum(out) && SaveModelInfoText(out) && SaveIPA(out) &&
           SaveImplant(out) && SaveZebrisData(out) && SaveCustomViewLayout(out) && SaveCephalometries(out) &&
           SaveSegmentationData(out) && SaveBracketsOnWire(out) && SavePivotPoints(out) && SaveGeometryAttachementFiles(out) &&
           SaveBeforeSetupLengths(out) && SaveArchCurves(out) && SaveRusianData(out);
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveSceneParameters(StudyChunkWriter& out)
{
    // Writes five chunks in a row: parameters, picture planes, insert sizes, lock digests and
    // matrix names. Single writes are not checked here; the stream's state is asked once at the
    // end.
    Geometry::Geometry& scene = *m_CurrentScene;
    const Geometry::GeometryParameters& p = scene.GetParameters();

    // The 216 bytes are a 128-byte matrix, an angle and two 12-byte points (156), six 4-byte
    // values (180) and nine more (216). LoadChunkGEOMETRY stops at the first two sums for shorter
    // chunks, so fields cannot be moved across these borders.
    out.WriteChunkHeader(0x303, GeometryChunkLength);
    WriteMatrix(out, p.sceneMatrix);
    out.WriteF32(p.articulatorRotationAngle);
    WritePoint(out, p.rightCondylePoint);
    WritePoint(out, p.leftCondylePoint);
    out.WriteF32(p.leftCondyleRotationAngle);
    out.WriteF32(p.rightCondyleRotationAngle);
    out.WriteF32(p.leftCondyleEminenceAngle);
    out.WriteF32(p.rightCondyleEminenceAngle);
    out.WriteF32(p.bothCondylesProtrusion);
    out.WriteI32(p.articulatorRotationMode);
    out.WriteI32(p.currentImageIndex);
    out.WriteF32(p.xRayImagePositionY);
    out.WriteF32(p.xRayImagePositionZ);
    out.WriteF32(p.xRayImageRotation);
    out.WriteI32(p.currentFrontXRayImageIndex);
    out.WriteF32(p.frontXRayImagePositionY);
    out.WriteF32(p.frontXRayImagePositionX);
    out.WriteF32(p.frontXRayImageRotation);
    // Stands last because the loader expects it only under id 0x303; under another id the block
    // ends one value earlier, at 212 bytes.
    out.WriteF32(p.frontXRayImagePositionZ);

    out.WriteChunkHeader(0x4c1, PicturesChunkLength);
    for (int index : p.xRayPlaneImageIndices)
        out.WriteI32(index);
    // The declared length counts five plane records, so PicturePlaneCount has to be five for
    // header and payload to agree.
    for (int i = 0; i < Geometry::Geometry::PicturePlaneCount; ++i) {
        OpenGL::BigImageWithMatrix& plane = *scene.GetPicturePlane(i);
        WriteMatrix(out, plane.GetBaseMatrix());
        WriteMatrix(out, plane.GetPlacementMatrix());
        // Widened to a double to fill the record's 8 bytes; the loader narrows it to float again.
        out.WriteF64(static_cast<double>(plane.GetOpacity()));
        out.WriteFlag(plane.AreHandlesVisible());
    }

    out.WriteChunkHeader(0x1a00, 8);
    out.WriteF32(p.insertDiameter);
    out.WriteF32(p.insertHeightToStopper);

    const std::array<QByteArray, 6> digests = scene.GetStoredLockDigests();
    // Byte strings vary in size, so the length is summed in a first pass and the same digests are
    // written in a second. An empty digest is written too, since the loader tells the six apart by
    // position alone.
    std::uint32_t lockLength = 0;
    for (const QByteArray& digest : digests)
        lockLength += StudyChunkWriter::ByteStringSize(digest.toStdString());
    out.WriteChunkHeader(0x1b00, lockLength);
    for (const QByteArray& digest : digests)
        out.WriteByteString(digest.toStdString());

    const NamedMatrices::NamedMatricesRecord& record = scene.GetNamedMatricesRecord();
    // The 12 bytes are the count and the two ids; an entry adds 4 bytes for its id plus its
    // string. Two names thus give 20 bytes plus the sizes of both strings.
    std::uint32_t namesLength = 12;
    for (const auto& name : record.names)
        namesLength += 4 + StudyChunkWriter::StudyStringSize(name.second);
    out.WriteChunkHeader(0x4d0, namesLength);
    out.WriteU32(static_cast<std::uint32_t>(record.names.size()));
    out.WriteU32(record.initialId);
    out.WriteU32(record.finalId);
    for (const auto& name : record.names) {
        out.WriteU32(name.first);
        out.WriteStudyString(name.second);
    }
    return out.Good();
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveModelState(StudyChunkWriter& out)
{
    out.WriteChunkHeader(0x960, 4);
    out.WriteI32(m_CurrentScene->GetSegmentationStage());
    return out.Good();
}

bool Study::SaveGrid(StudyChunkWriter& out)
{
    const Geometry::Grid* grid = m_CurrentScene->GetGrid();
    // A scene without a grid writes no chunk and still succeeds. This matters on loading, where a
    // grid chunk is refused if the scene has no grid.
    if (!grid)
        return true;
    const Geometry::GridState& state = grid->GetState();
    // Three 1-byte flags and two 12-byte points make 27 bytes.
    out.WriteChunkHeader(0xa00, 27);
    out.WriteFlag(state.showXY);
    out.WriteFlag(state.showYZ);
    out.WriteFlag(state.showZX);
    WritePoint(out, state.position);
    // The three rotation values are packed into a point only to share its 12-byte form;
    // LoadChunkGRID unpacks them in the same order.
    WritePoint(out, Math::Point(state.rotation[0], state.rotation[1], state.rotation[2]));
    return out.Good();
}

bool Study::SaveGeometryNotes(StudyChunkWriter& out)
{
    // This text is separate from the scene's note, which SaveSceneStart stores in the scene-start
    // chunk.
    const std::wstring& text = m_CurrentScene->GetNotesText();
    out.WriteChunkHeader(0xa10, StudyChunkWriter::StudyStringSize(text));
    out.WriteStudyString(text);
    return out.Good();
}

bool Study::SaveSegmentationData(StudyChunkWriter& out)
{
    Geometry::Geometry& scene = *m_CurrentScene;
    // The 5 bytes cover only the 4-byte step and the 1-byte flag. The snapshot objects and saved
    // tooth contours are written after this chunk and are not part of its length.
    out.WriteChunkHeader(0x1600, 5);
    out.WriteI32(scene.GetParameters().setupStep);
    out.WriteFlag(scene.IsTeethSegmented());
    for (const Geometry::GeometryObject* object : scene.GetObjectSnapshot())
        if (object && !SaveGeometryObject(out, *object, true))
            return false;
    return SaveSavedToothContours(out) && out.Good();
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRY(StudyChunkReader& chunk, std::uint32_t id)
{
    if (!m_CurrentScene)
        return false;
    Geometry::GeometryParameters& p = m_CurrentScene->GetParameters();
    // Taken before the first read, because Remaining shrinks as fields are consumed and the layout
    // checks below need the full length.
    const std::uint64_t length = chunk.Remaining();
    const auto fail = [](int number) {
        Utils::WriteLog("Study::LoadChunkGEOMETRY read error(%d)", number);
        return false;
    };
    if (!ReadMatrix(chunk, p.sceneMatrix))
        return fail(1);
    if (!chunk.ReadF32(p.articulatorRotationAngle))
        return fail(2);
    if (!ReadPoint(chunk, p.rightCondylePoint))
        return fail(3);
    if (!ReadPoint(chunk, p.leftCondylePoint))
        return fail(4);
    // The shortest layout ends after the condyle points: 128 + 4 + 12 + 12 = 156 bytes. The fields
    // not stored keep the values the scene already has.
    if (length == 156)
        return true;
    if (!chunk.ReadF32(p.leftCondyleRotationAngle))
        return fail(5);
    if (!chunk.ReadF32(p.rightCondyleRotationAngle))
        return fail(6);
    if (!chunk.ReadF32(p.leftCondyleEminenceAngle))
        return fail(7);
    if (!chunk.ReadF32(p.rightCondyleEminenceAngle) || !chunk.ReadF32(p.bothCondylesProtrusion) ||
        !chunk.ReadI32(p.articulatorRotationMode))
        return fail(8);
    // Only modes 1 and 2 are accepted; a stored 0 or 7 becomes 1. The check stands before the next
    // length test so that 180-byte chunks pass through it too.
    if (p.articulatorRotationMode != 1 && p.articulatorRotationMode != 2)
        p.articulatorRotationMode = 1;
    // Six more 4-byte values end the middle layout at 180 bytes. The length has to match exactly:
    // a 184-byte chunk goes on to read the image index and then fails at the next value.
    if (length == 180)
        return true;
    if (!chunk.ReadI32(p.currentImageIndex))
        return fail(9);
    if (!chunk.ReadF32(p.xRayImagePositionY))
        return fail(10);
    if (!chunk.ReadF32(p.xRayImagePositionZ))
        return fail(11);
    if (!chunk.ReadF32(p.xRayImageRotation))
        return fail(12);
    if (!chunk.ReadI32(p.currentFrontXRayImageIndex))
        return fail(13);
    if (!chunk.ReadF32(p.frontXRayImagePositionY))
        return fail(14);
    if (!chunk.ReadF32(p.frontXRayImagePositionX))
        return fail(15);
    if (!chunk.ReadF32(p.frontXRayImageRotation))
        return fail(16);
    // Only id 0x303 carries this last value; for another id the scene's present value stays.
    if (id == 0x303 && !chunk.ReadF32(p.frontXRayImagePositionZ))
        return fail(15);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRY_PICTURES(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    Geometry::Geometry& scene = *m_CurrentScene;
    int* indices = scene.GetParameters().xRayPlaneImageIndices;
    const auto fail = [](int number) {
        Utils::WriteLog("Study::LoadChunkGEOMETRY_PICTURES read error(%d)", number);
        return false;
    };
    // Chunks of 1345 bytes or more are read as the full layout, anything shorter as the older one.
    // Surplus bytes are skipped at the end, so a longer chunk still loads.
    if (chunk.Remaining() >= PicturesChunkLength) {
        for (int i = 0; i < 5; ++i)
            if ((i == 0 || chunk.Remaining()) && !chunk.ReadI32(indices[i]))
                return fail(i + 1);
        // A record cut short keeps the values of the previous plane.
        Math::Matrix base;
        Math::Matrix placement;
        double opacity = 1.0;
        bool handlesVisible = true;
        for (int i = 0; i < Geometry::Geometry::PicturePlaneCount; ++i) {
            if ((chunk.Remaining() && !ReadMatrix(chunk, base)) || (chunk.Remaining() && !ReadMatrix(chunk, placement)) ||
                (chunk.Remaining() && !chunk.ReadF64(opacity)) || (chunk.Remaining() && !chunk.ReadFlag(handlesVisible)))
                return fail(i + 5);
            OpenGL::BigImageWithMatrix& plane = *scene.GetPicturePlane(i);
            EnablePlaneRings(plane, i);
            plane.GetBaseMatrix() = base;
            plane.GetPlacementMatrix() = placement;
            // Both matrices are replaced through the references their getters return, so the plane
            // has to be told to update after the second assignment, not between the two.
            plane.UpdateMatrix();
            plane.SetOpacity(static_cast<float>(opacity));
            plane.SetHandlesVisible(handlesVisible);
        }
        return chunk.SkipRest();
    }
    // The older layout: no picture on plane 0, one matrix for each of planes 1 to 4.
    indices[0] = -1;
    EnablePlaneRings(*scene.GetPicturePlane(0), 0);
    for (int i = 1; i < 5; ++i)
        if (chunk.Remaining() && !chunk.ReadI32(indices[i]))
            return fail(i + 1);
    for (int i = 1; i < Geometry::Geometry::PicturePlaneCount; ++i) {
        if (!chunk.Remaining())
            break;
        Math::Matrix base;
        if (!ReadMatrix(chunk, base))
            return fail(i + 5);
        OpenGL::BigImageWithMatrix& plane = *scene.GetPicturePlane(i);
        plane.GetBaseMatrix() = base;
        // The older layout has a single matrix for a plane. Resetting the placement keeps an
        // earlier one from being combined with the matrix just read; opacity and handle visibility
        // are left alone.
        plane.GetPlacementMatrix().SetIdentity();
        plane.UpdateMatrix();
    }
    return chunk.SkipRest();
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRY_NAMEDMATRICES(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    // Works on a copy that is handed back only after the last entry has been read, so a failed
    // chunk leaves the scene's record as it was.
    NamedMatrices::NamedMatricesRecord record = m_CurrentScene->GetNamedMatricesRecord();
    std::uint32_t count = 0;
    const auto fail = [](int number) {
        Utils::WriteLog("Study::LoadChunkGEOMETRY_NAMEDMATRICES read error(%d)", number);
        return false;
    };
    // An empty chunk is accepted: the count stays 0, the loop does not run and the record goes
    // back unchanged.
    if (chunk.Remaining() && !chunk.ReadU32(count))
        return fail(1);
    if (chunk.Remaining() && !chunk.ReadU32(record.initialId))
        return fail(2);
    if (chunk.Remaining() && !chunk.ReadU32(record.finalId))
        return fail(3);
    // Unlike the three leading values, the entries are not optional. A count of 3 with only two
    // entries stored fails on the third.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t matrixId = 0;
        std::wstring name;
        if (!chunk.ReadU32(matrixId) || !chunk.ReadStudyString(name)) {
            Utils::WriteLog("Study::LoadChunkGEOMETRY_NAMEDMATRICES read id error");
            return false;
        }
        // Entries are merged by id: a repeated id takes the later name, and names under ids the
        // chunk does not mention stay.
        record.names[matrixId] = name;
    }
    m_CurrentScene->SetNamedMatricesRecord(record);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRY_INSERT_PARAMETERS(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    Geometry::GeometryParameters& p = m_CurrentScene->GetParameters();
    // Both sizes go straight into the parameters, so if the second read fails the new diameter is
    // already in place.
    if (!chunk.ReadF32(p.insertDiameter)) {
        Utils::WriteLog("Study::LoadChunkGEOMETRY_INSERT_PARAMETERS read error(1)");
        return false;
    }
    if (!chunk.ReadF32(p.insertHeightToStopper)) {
        Utils::WriteLog("Study::LoadChunkGEOMETRY_INSERT_PARAMETERS read error(2)");
        return false;
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRY_EDIT_LOCKS(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    // Collected locally and handed over in one call once the six are read, so the scene does not
    // get a mixture of old and new digests.
    std::array<QByteArray, 6> digests;
    for (std::size_t i = 0; i < digests.size(); ++i) {
        std::string text;
        // A cut lock text would leave a lock half-restored: the file is refused instead.
        if (!chunk.ReadByteString(text)) {
            Utils::WriteLog("Study::LoadChunkGEOMETRY_EDIT_LOCKS read error(%d)", static_cast<int>(i + 1));
            return false;
        }
        digests[i] = QByteArray::fromStdString(text);
    }
    m_CurrentScene->SetStoredLockDigests(digests);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGRID(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    // The grid has to exist before its chunk arrives; this loader fills one but does not create
    // it.
    if (!m_CurrentScene || !m_CurrentScene->GetGrid())
        return false;
    Geometry::GridState& state = m_CurrentScene->GetGrid()->GetState();
    const auto fail = [](int number) {
        Utils::WriteLog("Study::LoadChunkGRID read error(%d)", number);
        return false;
    };
    if (!chunk.ReadFlag(state.showXY))
        return fail(1);
    if (!chunk.ReadFlag(state.showYZ))
        return fail(2);
    if (!chunk.ReadFlag(state.showZX))
        return fail(3);
    if (!ReadPoint(chunk, state.position))
        return fail(4);
    // Read into a local point first, so the grid's rotation changes only when the three values are
    // complete. The flags and the position are written directly.
    Math::Point rotation;
    if (!ReadPoint(chunk, rotation))
        return fail(5);
    state.rotation[0] = rotation.x;
    state.rotation[1] = rotation.y;
    state.rotation[2] = rotation.z;
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkGEOMETRY_NOTES(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    std::wstring note;
    // Fails without a log line of its own; the scene's text is replaced only after a complete
    // read.
    if (!m_CurrentScene || !chunk.ReadStudyString(note))
        return false;
    m_CurrentScene->SetNotesText(note);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkMODEL_STATE(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    // Stored as read, with no range check, so code that uses the stage has to cope with unexpected
    // numbers.
    if (!chunk.ReadI32(m_CurrentScene->GetParameters().segmentationStage)) {
        Utils::WriteLog("Study::LoadChunkMODEL_STATE read error(0)");
        return false;
    }
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkSEGMENTATION_STEP(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    if (!m_CurrentScene)
        return false;
    Geometry::GeometryParameters& p = m_CurrentScene->GetParameters();
    if (!chunk.ReadI32(p.setupStep)) {
        Utils::WriteLog("Study::LoadChunkSEGMENTATION_STEP read error(1)");
        return false;
    }
    // Read as a raw byte, so a nonzero value such as 2 also counts as segmented.
    std::uint8_t segmented = 0;
    if (!chunk.ReadBytes(&segmented, 1)) {
        Utils::WriteLog("Study::LoadChunkSEGMENTATION_STEP read error(2)");
        return false;
    }
    p.teethSegmented = segmented != 0;
    return true;
}

} // namespace Tovo::Studies
