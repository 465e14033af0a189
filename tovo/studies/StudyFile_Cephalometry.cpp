// The cephalometric analyses of a scene's pictures in the study file: one CEPHALOMETRY chunk that
// opens an analysis on its picture, then a chunk per landmark, line, function, help picture,
// soft-tissue contour and help line.
//
// A damaged record never costs the rest of the study: it is dropped with one log line, the scene
// keeps its chunk as stored for the next save, and the load goes on with the next chunk.
#include "tovo/studies/Study.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryContour.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/cephalometry/CephalometryHelpLine.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <limits>
#include <memory>

namespace Tovo::Studies {

namespace {

// The save writes these ids. The analysis, point and soft-tissue loaders also compare the incoming
// id with theirs: a lower id marks a shorter record without the trailing fields, which then keep
// their defaults.
constexpr std::uint32_t CephalometryChunk = 0x1101;
constexpr std::uint32_t CephalometryPointChunk = 0x1201;
constexpr std::uint32_t CephalometryLineChunk = 0x1300;
constexpr std::uint32_t CephalometryFunctionChunk = 0x1400;
constexpr std::uint32_t CephalometryImageChunk = 0x1500;
constexpr std::uint32_t CephalometrySoftTissueChunk = 0x1551;
constexpr std::uint32_t CephalometryHelpLineChunk = 0x1560;

// A record that needs an open analysis and finds none: skipped with one log line, its chunk kept
// as stored.
bool NoAnalysis(Study& study, const char* reader)
{
    // Loaders return this result directly, so the refusal and the keeping of the stored chunk stay
    // one step. The reader argument is the loader's name and serves the log line alone.
    Utils::WriteLog("Study::%s no cephalometry open; record skipped", reader);
    return study.KeepUnreadRecord();
}

// A record cut by its chunk's end: dropped with one log line, its chunk kept as stored.
bool ReadError(Study& study, const char* line)
{
    Utils::WriteLog("%s", line);
    return study.KeepUnreadRecord();
}

bool ReadByte(StudyChunkReader& chunk, std::uint8_t& value) { return chunk.ReadBytes(&value, 1); }

// The help picture as the file keeps it: its stored bytes, or JPEG at full size and quality 100.
QByteArray EncodedHelpPicture(const Cephalometry::Cephalometry& analysis, int index)
{
    // Stored bytes win over the decoded picture, so a loaded JPEG goes back unchanged instead of
    // losing quality with each load and save. Bytes that never decoded survive the same way.
    QByteArray bytes = analysis.GetHelpPictureBytes(index);
    const QImage* picture = analysis.GetHelpPicture(index);
    // With neither bytes nor a usable picture the result is an empty array. The save still writes
    // a record for it, with size 0, so the help pictures after it keep their index.
    if (!bytes.isEmpty() || !picture || picture->isNull())
        return bytes;
    // The buffer writes straight into bytes, which is empty at this point, so the encoded file is
    // what the function returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(100);
    // A failed encoding is logged but does not stop the save; the caller writes whatever the array
    // holds then.
    if (!writer.write(*picture))
        Utils::WriteLog("Study::SaveCephalometries help picture %d not encoded: %s", index,
                        writer.errorString().toLocal8Bit().constData());
    return bytes;
}

} // namespace

// ----------------------------------------------------------------------------------------------
Cephalometry::Cephalometry* Study::LoadingCephalometry() const
{
    // Finds the analysis that the record loaders fill. The remembered picture is only compared by
    // address with the pictures of the current scene and never dereferenced itself, so a picture
    // that left the scene, or a change of scene, gives null instead of an access through a stale
    // pointer.
    if (!m_CurrentScene || !m_CephalometryPicture)
        return nullptr;
    for (const Images::InternalImage* picture : m_CurrentScene->GetInternalImages())
        if (picture == m_CephalometryPicture)
            return picture->GetCephalometry();
    return nullptr;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkCEPHALOMETRY(StudyChunkReader& chunk, std::uint32_t id)
{
    // Cleared before anything can fail. If this chunk is dropped, the landmark, line and other
    // records that follow find no open analysis and are skipped too, rather than being added to
    // the analysis opened before.
    m_CephalometryPicture = nullptr;
    if (!m_CurrentScene)
        return NoAnalysis(*this, "LoadChunkCEPHALOMETRY");
    std::uint32_t pictureIndex = 0;
    std::wstring name;
    std::int32_t currentPoint = -1;
    std::uint8_t useR = 0;
    if (!chunk.ReadU32(pictureIndex) || !chunk.ReadStudyString(name))
        return ReadError(*this, "Study::LoadChunkCEPHALOMETRY read error(1)");
    if (!chunk.ReadI32(currentPoint))
        return ReadError(*this, "Study::LoadChunkCEPHALOMETRY read error(2)");
    // The flag byte exists from id 0x1101 on. For a lower id such as 0x1100 nothing is read, useR
    // stays 0 and the analysis gets false.
    if (id >= CephalometryChunk && !ReadByte(chunk, useR))
        return ReadError(*this, "Study::LoadChunkCEPHALOMETRY read Accept error(3)");
    const std::vector<Images::InternalImage*>& pictures = m_CurrentScene->GetInternalImages();
    // The index is a position in the scene's picture list, so the pictures must be in the scene
    // before this chunk is read. With three pictures, 0 to 2 are accepted and 3 is refused.
    if (pictureIndex >= pictures.size()) {
        Utils::WriteLog("Study::LoadChunkCEPHALOMETRY picture %u missing; analysis skipped", pictureIndex);
        return KeepUnreadRecord();
    }
    Images::InternalImage* picture = pictures[pictureIndex];
    // Nothing in the scene has changed up to here; every check that can drop the record comes
    // before this line.
    auto analysis = std::make_unique<Cephalometry::Cephalometry>(m_CurrentScene);
    analysis->SetName(name);
    analysis->SetCurrentPointIndex(currentPoint);
    analysis->SetUseR(useR != 0);
    // The analysed picture becomes the scene's current picture (no undo record).
    m_CurrentScene->GetParameters().currentImageIndex = static_cast<int>(pictureIndex);
    // The picture holds a raw pointer, so an analysis it already has must be deleted before the
    // new one takes its place. Deleting null does nothing, which covers the usual first analysis.
    // A second chunk for the same picture thus replaces the first.
    delete picture->GetCephalometry();
    picture->SetCephalometry(analysis.release());
    // Set last: from here on LoadingCephalometry returns the new analysis and the record chunks
    // are added to it.
    m_CephalometryPicture = picture;
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkCEPHALOMETRY_POINT(StudyChunkReader& chunk, std::uint32_t id)
{
    Cephalometry::Cephalometry* analysis = LoadingCephalometry();
    if (!analysis)
        return NoAnalysis(*this, "LoadChunkCEPHALOMETRY_POINT");
    // The point stays owned here until all of its fields are read, so each early return frees it
    // and the analysis never sees a half-read landmark.
    auto point = std::make_unique<Cephalometry::CephalometryPoint>();
    std::uint8_t placed = 0;
    // The reads follow the exact field order of SaveCephalometries. The chunk has no field tags,
    // so moving one read shifts the meaning of all bytes after it.
    if (!chunk.ReadI32(point->id))
        return ReadError(*this, "Study::LoadChunkCEFALOMETRYPOINT read error(1)");
    if (!chunk.ReadStudyString(point->name) || !chunk.ReadStudyString(point->sign))
        return ReadError(*this, "Study::LoadChunkCEFALOMETRYPOINT read error(2)");
    if (!chunk.ReadI32(point->helpPictureId))
        return ReadError(*this, "Study::LoadChunkCEFALOMETRYPOINT read error(4)");
    if (!chunk.ReadI32(point->pictureX))
        return ReadError(*this, "Study::LoadChunkCEFALOMETRYPOINT read error(5)");
    if (!chunk.ReadI32(point->pictureY))
        return ReadError(*this, "Study::LoadChunkCEFALOMETRYPOINT read error(6)");
    if (!ReadPoint(chunk, point->position))
        return ReadError(*this, "Study::LoadChunkCEFALOMETRYPOINT read error(7)");
    if (!ReadByte(chunk, placed))
        return ReadError(*this, "Study::LoadChunkCEFALOMETRYPOINT read error(8)");
    point->placed = placed != 0;
    // kind and description were read only from id 0x1201 on; for a lower id both keep the values a
    // new CephalometryPoint has. The id test stands before the read, so no bytes are taken for a
    // field that is not there.
    if (!chunk.ReadI32(point->arg1) || !chunk.ReadI32(point->arg2) ||
        (id >= CephalometryPointChunk && !chunk.ReadI32(point->kind)))
        return ReadError(*this, "Study::LoadChunkCEFALOMETRYPOINT read error(6)");
    if (id >= CephalometryPointChunk && !chunk.ReadStudyString(point->description))
        return ReadError(*this, "Study::LoadChunkCEFALOMETRYPOINT read error(9)");
    // The analysis takes the pointer over. Landmarks are appended in file order, which is the
    // order the save writes them in.
    analysis->AppendPoint(point.release());
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkCEPHALOMETRY_LINE(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    Cephalometry::Cephalometry* analysis = LoadingCephalometry();
    if (!analysis)
        return NoAnalysis(*this, "LoadChunkCEPHALOMETRY_LINE");
    auto line = std::make_unique<Cephalometry::CephalometryLine>();
    // The chain stops at the first read that fails, and its left-to-right order is the order of
    // the fields in the chunk.
    if (!chunk.ReadI32(line->id) || !chunk.ReadStudyString(line->name) || !chunk.ReadStudyString(line->sign) ||
        !chunk.ReadI32(line->p1) || !chunk.ReadI32(line->p2))
        return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_LINE read error");
    analysis->AppendLine(line.release());
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkCEPHALOMETRY_FUNCTION(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    Cephalometry::Cephalometry* analysis = LoadingCephalometry();
    if (!analysis)
        return NoAnalysis(*this, "LoadChunkCEPHALOMETRY_FUNCTION");
    auto function = std::make_unique<Cephalometry::CephalometryFunction>();
    std::uint8_t angle = 0;
    // The fixed fields are seven 4-byte numbers and the angle byte, 29 bytes together with the two
    // strings left out. The save adds the same 29 to its chunk length.
    if (!chunk.ReadI32(function->id) || !chunk.ReadStudyString(function->name) ||
        !chunk.ReadStudyString(function->sign) || !chunk.ReadI32(function->task) ||
        !chunk.ReadF32(function->expected) || !chunk.ReadF32(function->deviation) || !chunk.ReadI32(function->arg1) ||
        !chunk.ReadI32(function->arg2) || !chunk.ReadI32(function->arg3) || !ReadByte(chunk, angle))
        return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_FUNCTION read error");
    // Any nonzero byte counts as true.
    function->angle = angle != 0;
    // The chunk keeps no fourth argument; the load takes it from the definition file at its end.
    function->arg4Known = false;
    analysis->AppendFunction(function.release());
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkCEPHALOMETRY_IMAGE(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    Cephalometry::Cephalometry* analysis = LoadingCephalometry();
    if (!analysis)
        return NoAnalysis(*this, "LoadChunkCEPHALOMETRY_IMAGE");
    std::uint32_t size = 0;
    if (!chunk.ReadU32(size))
        return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_IMAGE read error(1)");
    // The size comes from the file, so it is tested before memory is taken for it. In a 100-byte
    // chunk 96 bytes remain after the size field: 96 is accepted, 97 is refused. The second test
    // keeps the cast to int below from going negative.
    if (size > chunk.Remaining() || size > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_IMAGE read error (2)");
    // The array can start uninitialized because ReadBytes must fill all of it; otherwise the
    // function returns and the array is discarded.
    QByteArray bytes(static_cast<int>(size), Qt::Uninitialized);
    if (!chunk.ReadBytes(bytes.data(), size))
        return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_IMAGE read error (2)");
    QImage decoded;
    // A picture that does not decode is not dropped. It is appended as a null image with its
    // bytes, so later help pictures keep their index and the next save writes the same bytes back.
    if (!decoded.loadFromData(bytes))
        Utils::WriteLog("Study::LoadChunkCEPHALOMETRY_IMAGE help picture %d does not decode",
                        analysis->GetHelpPictureCount());
    // Decoded pictures are brought to ARGB32, so users of the list meet one pixel format. A null
    // image has nothing to convert and is passed on as it is.
    auto picture = std::make_unique<QImage>(decoded.format() == QImage::Format_ARGB32 || decoded.isNull()
                                                ? decoded
                                                : decoded.convertToFormat(QImage::Format_ARGB32, Qt::ThresholdDither));
    // The original bytes travel with the picture; EncodedHelpPicture returns them at the next
    // save.
    analysis->AppendHelpPicture(picture.release(), bytes);
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkCEPHALOMETRY_SOFT_TISUE(StudyChunkReader& chunk, std::uint32_t id)
{
    Cephalometry::Cephalometry* analysis = LoadingCephalometry();
    if (!analysis)
        return NoAnalysis(*this, "LoadChunkCEPHALOMETRY_SOFT_TISUE");
    std::uint32_t count = 0;
    if (!chunk.ReadU32(count))
        return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_SOFT_TISUE read error(1)");
    // A point takes 20 bytes: index 4, object id 4, position 12. The product is formed in 64 bits
    // because a damaged count could wrap in 32: 214748365 points make 4294967300, which would
    // shrink to 4 and pass the test.
    if (std::uint64_t(count) * 20 > chunk.Remaining())
        return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_SOFT_TISUE read error(4)");
    auto contour = std::make_unique<Cephalometry::CephalometryContour>(analysis);
    // A reference into the contour, so the points read below land in it directly. The reserve is
    // bounded by the test above.
    std::vector<Math::GeometryObjectPoint>& points = contour->GetPoints();
    points.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Math::GeometryObjectPoint point;
        if (!chunk.ReadI32(point.index))
            return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_SOFT_TISUE read error(2)");
        if (!chunk.ReadI32(point.objectId))
            return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_SOFT_TISUE read error(3)");
        if (!ReadPoint(chunk, point.point))
            return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_SOFT_TISUE read error(4)");
        points.push_back(point);
    }
    // Centre and matrix follow the points only from id 0x1551 on. For a lower id the placement
    // stays as the contour's constructor left it.
    if (id >= CephalometrySoftTissueChunk) {
        Cephalometry::ContourPlacement& placement = contour->GetPlacement();
        if (!ReadPoint(chunk, placement.centre))
            return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_SOFT_TISUE read error(5)");
        if (!ReadMatrix(chunk, placement.matrix))
            return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_SOFT_TISUE read error(6)");
    }
    // Only a completely read contour reaches the analysis; before this line an early return frees
    // it with its points.
    analysis->GetContours().push_back(contour.release());
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkCEPHALOMETRY_HELP_LINE(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    Cephalometry::Cephalometry* analysis = LoadingCephalometry();
    if (!analysis)
        return NoAnalysis(*this, "LoadChunkCEPHALOMETRY_HELP_LINE");
    auto line = std::make_unique<Cephalometry::CephalometryHelpLine>(analysis);
    // Both ends are always stored, each as a flag byte and a 12-byte position, even when an end is
    // not set. The position must be read in either case or the next field would start at the wrong
    // byte.
    for (int end = 0; end < 2; ++end) {
        std::uint8_t set = 0;
        Math::Point p;
        if (!ReadByte(chunk, set))
            return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_HELP_LINE read error(1)");
        if (!ReadPoint(chunk, p))
            return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_HELP_LINE read error(2)");
        // An end counts as set for the byte value 1 alone; 2, for instance, gives an unset end,
        // unlike the nonzero tests of the other loaders.
        line->SetEnd(end, p, set == 1);
    }
    std::wstring name;
    if (!chunk.ReadStudyString(name))
        return ReadError(*this, "Study::LoadChunkCEPHALOMETRY_HELP_LINE read error(3)");
    line->SetName(name);
    analysis->AppendHelpLine(line.release());
    return true;
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveCephalometries(StudyChunkWriter& out)
{
    // Needs a current scene; the pointer is used without a test.
    const std::vector<Images::InternalImage*>& pictures = m_CurrentScene->GetInternalImages();
    // The index written is the place in the full picture list, counting pictures without an
    // analysis. If only the third picture has one, the file holds 2, which the loader uses on the
    // same list.
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        const Cephalometry::Cephalometry* analysis = pictures[index]->GetCephalometry();
        if (!analysis)
            continue;
        const std::wstring name = analysis->GetName();
        // The length goes out before the data, so it must equal the bytes written below: 9 is the
        // picture index 4, the current point 4 and the flag 1. A new field needs a change here and
        // in the loader. This chunk must come before the records, which are added to the analysis
        // it opens.
        out.WriteChunkHeader(CephalometryChunk, StudyChunkWriter::StudyStringSize(name) + 9);
        out.WriteU32(static_cast<std::uint32_t>(index));
        out.WriteStudyString(name);
        out.WriteI32(analysis->GetCurrentPointIndex());
        out.WriteFlag(analysis->GetUseR());
        for (int i = 0; i < analysis->GetPointCount(); ++i) {
            const Cephalometry::CephalometryPoint& p = *analysis->GetPoint(i);
            // The 41 fixed bytes are eight 4-byte numbers less one, that is seven for 28, the
            // position for 12 and the placed flag for 1.
            out.WriteChunkHeader(CephalometryPointChunk, StudyChunkWriter::StudyStringSize(p.name) +
                                                             StudyChunkWriter::StudyStringSize(p.sign) +
                                                             StudyChunkWriter::StudyStringSize(p.description) + 41);
            out.WriteI32(p.id);
            out.WriteStudyString(p.name);
            out.WriteStudyString(p.sign);
            out.WriteI32(p.helpPictureId);
            out.WriteI32(p.pictureX);
            out.WriteI32(p.pictureY);
            WritePoint(out, p.position);
            out.WriteFlag(p.placed);
            out.WriteI32(p.arg1);
            out.WriteI32(p.arg2);
            out.WriteI32(p.kind);
            out.WriteStudyString(p.description);
        }
        for (int i = 0; i < analysis->GetLineCount(); ++i) {
            const Cephalometry::CephalometryLine& l = *analysis->GetLine(i);
            // 12 is the three numbers id, p1 and p2.
            out.WriteChunkHeader(CephalometryLineChunk, StudyChunkWriter::StudyStringSize(l.name) +
                                                            StudyChunkWriter::StudyStringSize(l.sign) + 12);
            out.WriteI32(l.id);
            out.WriteStudyString(l.name);
            out.WriteStudyString(l.sign);
            out.WriteI32(l.p1);
            out.WriteI32(l.p2);
        }
        for (int i = 0; i < analysis->GetFunctionCount(); ++i) {
            const Cephalometry::CephalometryFunction& f = *analysis->GetFunction(i);
            // 29 is seven 4-byte numbers and the angle flag. The fourth argument is not written,
            // which is why the loader marks it as not known.
            out.WriteChunkHeader(CephalometryFunctionChunk, StudyChunkWriter::StudyStringSize(f.name) +
                                                                StudyChunkWriter::StudyStringSize(f.sign) + 29);
            out.WriteI32(f.id);
            out.WriteStudyString(f.name);
            out.WriteStudyString(f.sign);
            out.WriteI32(f.task);
            out.WriteF32(f.expected);
            out.WriteF32(f.deviation);
            out.WriteI32(f.arg1);
            out.WriteI32(f.arg2);
            out.WriteI32(f.arg3);
            out.WriteFlag(f.angle);
        }
        for (int i = 0; i < analysis->GetHelpPictureCount(); ++i) {
            // Encoded before the header, since the chunk length depends on the size of the result.
            const QByteArray bytes = EncodedHelpPicture(*analysis, i);
            out.WriteChunkHeader(CephalometryImageChunk, static_cast<std::uint32_t>(bytes.size()) + 4);
            out.WriteU32(static_cast<std::uint32_t>(bytes.size()));
            out.WriteBytes(bytes.constData(), static_cast<std::uint64_t>(bytes.size()));
        }
        for (int i = 0; i < analysis->GetContourCount(); ++i) {
            const Cephalometry::CephalometryContour& contour = *analysis->GetContour(i);
            const std::vector<Math::GeometryObjectPoint>& points = contour.GetPoints();
            // Besides 20 bytes a point there are 144 fixed ones: count 4, centre 12 and matrix
            // 128. Three points give 204. The sum is kept in 64 bits so that a length beyond the
            // 32-bit header field is seen before it is cut; 214748357 points are the most that
            // fit.
            std::uint64_t length = 20 * std::uint64_t(points.size()) + 144;
            if (length > std::numeric_limits<std::uint32_t>::max()) {
                Utils::WriteLog("Study::Save soft-tissue contour too large for its chunk");
                // Ends the whole save of the analyses, not just this contour; no header has been
                // written for it yet.
                return false;
            }
            out.WriteChunkHeader(CephalometrySoftTissueChunk, static_cast<std::uint32_t>(length));
            out.WriteU32(static_cast<std::uint32_t>(points.size()));
            for (const Math::GeometryObjectPoint& p : points) {
                out.WriteI32(p.index);
                out.WriteI32(p.objectId);
                WritePoint(out, p.point);
            }
            WritePoint(out, contour.GetPlacement().centre);
            WriteMatrix(out, contour.GetPlacement().matrix);
        }
        for (int i = 0; i < analysis->GetHelpLineCount(); ++i) {
            const Cephalometry::CephalometryHelpLine& line = *analysis->GetHelpLine(i);
            // 26 is two ends of 13 bytes each, a flag and a position. The name comes after them,
            // as the loader expects.
            out.WriteChunkHeader(CephalometryHelpLineChunk, StudyChunkWriter::StudyStringSize(line.GetName()) + 26);
            for (int end = 0; end < 2; ++end) {
                out.WriteFlag(line.IsEndSet(end));
                WritePoint(out, line.GetEnd(end));
            }
            out.WriteStudyString(line.GetName());
        }
    }
    // Single writes are not tested above; the state of the writer is asked once, after the last
    // picture.
    return out.Good();
}

} // namespace Tovo::Studies
