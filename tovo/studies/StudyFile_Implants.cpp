// IMPLANT chunks: the implants of a scene with their own copy of the library definition.
#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/implants/GuidingLayer.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Compression.h"
#include "tovo/utils/Log.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Tovo::Studies {

namespace {

// Loads and saves the implants of the current scene, one chunk per implant. Loading runs from
// LoadChunkIMPLANT through ReadImplant to ReadImplantLayer; they share one ImplantFields, which
// applies the version's reading rules and remembers the field that failed. Values go into a fresh
// Implant and its definition, and the implant joins the scene only after Generate has succeeded.
// SaveImplant writes version 9 in two passes: it packs the meshes and sums the chunk length, then
// writes header and fields. Field order and byte counts have to agree between the two directions.
constexpr std::uint32_t ImplantChunkId = 0xf09;
// The low four bits of ImplantChunkId carry this same number: 0xf09 & 0xf is 9. LoadChunkIMPLANT
// derives the version that way, so the two constants change together.
constexpr int CurrentVersion = 9;
// Layer key whose record carries extra guide fields. Reader and writer both decide by this key,
// not by the layer's type, whether those bytes are present.
constexpr int GuidingLayerIndex = 9;
// Room a packed buffer gets beyond the mesh's own size.
// zlib inflates at most about 1032 bytes from one packed byte: a mesh size beyond that for the
// packed bytes at hand is a damaged record, refused before anything is allocated.
constexpr std::uint64_t MaxInflateRatio = 1032;
// Fixed bytes of a chunk besides its four strings and its layers.
constexpr std::uint32_t FixedChunkBytes = 171;
// Fixed bytes of a layer record besides its tables, its file name and its packed mesh.
constexpr std::uint32_t FixedLayerBytes = 49 + 8;
// A float distance (4) and the dual flag (1), present only in the record of GuidingLayerIndex.
constexpr std::uint32_t GuideBytes = 5;

// Reads the fields of one IMPLANT chunk of a version. Version 9 reads a field only while the
// chunk has bytes left (a field past the end keeps its value); versions 1 to 8 read every field
// they hold. Each field names its read number (version 9) and its code in the older versions'
// log lines; the code of the first failed read is kept for the log.
class ImplantFields {
public:
    // Keeps a reference to the chunk, so the reader has to outlive this object.
    ImplantFields(StudyChunkReader& chunk, int version) : m_Chunk(chunk), m_Version(version) {}

    int Version() const { return m_Version; }
    StudyChunkReader& Chunk() { return m_Chunk; }

    bool U32(std::uint32_t& value, int number, const char* code)
    {
        return Field(number, code, [&] { return m_Chunk.ReadU32(value); });
    }
    bool I32(std::int32_t& value, int number, const char* code)
    {
        return Field(number, code, [&] { return m_Chunk.ReadI32(value); });
    }
    bool F32(float& value, int number, const char* code)
    {
        return Field(number, code, [&] { return m_Chunk.ReadF32(value); });
    }
    bool F64(double& value, int number, const char* code)
    {
        return Field(number, code, [&] { return m_Chunk.ReadF64(value); });
    }
    // In version 9 a string past the end keeps what the caller put in, which is why callers seed
    // their variables with the current name or file name before reading.
    bool Text(std::wstring& value, int number, const char* code)
    {
        return Field(number, code, [&] { return m_Chunk.ReadStudyString(value); });
    }
    // A flag byte: set for any non-zero byte in version 9, only for 1 before.
    bool Flag(bool& value, int number, const char* code)
    {
        return FlagByte(value, number, code, m_Version == CurrentVersion);
    }
    // A flag byte that only 1 sets, in every version (a layer's override and double guide).
    bool FlagOfOne(bool& value, int number, const char* code) { return FlagByte(value, number, code, false); }
    // A table of doubles behind its u32 count; a count the chunk cannot hold is refused.
    bool Table(std::vector<double>& values, int countNumber, const char* countCode, int number, const char* code)
    {
        // When the chunk has already ended, version 9 leaves count at the caller's table size, so
        // a table passed in empty stays empty.
        std::uint32_t count = static_cast<std::uint32_t>(values.size());
        if (!U32(count, countNumber, countCode))
            return false;
        // Checked before assign so that a damaged count cannot cause a huge allocation. With 40
        // bytes left, 5 doubles pass and 6 are refused.
        if (count > m_Chunk.Remaining() / 8)
            return Failed(number, code);
        values.assign(count, 0.0);
        for (double& value : values) {
            if (!F64(value, number, code))
                return false;
        }
        return true;
    }

    // Logs the read error of the failed field.
    bool Fail() const
    {
        Utils::WriteLog("Study::LoadChunkIMPLANT read error(%s)", m_Failed.c_str());
        return false;
    }
    bool Failed(int number, const char* code)
    {
        // Version 9 logs the read number, older versions the text code: a failed colour read gives
        // "3" in both, a failed tooth number gives "11" in version 9 and "7c" in version 8.
        m_Failed = m_Version == CurrentVersion ? std::to_string(number) : std::string(code);
        return false;
    }

private:
    // A stored 2 therefore reads as true through Flag in version 9, but as false through Flag in
    // version 8 and through FlagOfOne in either. value changes only after the byte was read.
    bool FlagByte(bool& value, int number, const char* code, bool anyNonZero)
    {
        return Field(number, code, [&] {
            std::uint8_t byte = 0;
            if (!m_Chunk.ReadBytes(&byte, 1))
                return false;
            value = anyNonZero ? byte != 0 : byte == 1;
            return true;
        });
    }

    template <typename Read>
    bool Field(int number, const char* code, Read read)
    {
        // Only a chunk with nothing left counts as a missing field. If 3 bytes remain and a u32 is
        // due, the read is still tried, and its failure is an error in version 9 too.
        if (m_Version == CurrentVersion && m_Chunk.Remaining() == 0)
            return true;
        return read() || Failed(number, code);
    }

    StudyChunkReader& m_Chunk;
    int m_Version;
    std::string m_Failed;
};

// Reads one layer record into the definition (a layer key the definition lacks is read into
// a scratch layer and dropped).
bool ReadImplantLayer(ImplantFields& in, Implants::ImplantSettings& definition)
{
    // Consumes the record in the order SaveImplant writes it. The version steps inside only add
    // fields: mesh from 3, angle and rotation from 6, override and guide from 7. A false return
    // leaves the layer partly changed, which the caller handles by dropping the whole implant.
    const int v = in.Version();
    std::int32_t index = 0;
    if (!in.I32(index, 19, "10"))
        return false;
    Implants::ImplantLayer* layer = definition.GetLayer(index);
    std::unique_ptr<Implants::ImplantLayer> scratch;
    if (!layer) {
        if (v < CurrentVersion)
            Utils::WriteLog("Study::LoadChunkIMPLANT read error(10a): unknown layer %d", index);
        // The record still has to be read to its end, or the next layer would start in the middle
        // of this one. The scratch type follows the key because the guide fields below need a
        // GuidingLayer to go into.
        scratch = index == GuidingLayerIndex ? std::make_unique<Implants::GuidingLayer>()
                                             : std::make_unique<Implants::ImplantLayer>();
        layer = scratch.get();
    }
    std::int32_t segments = 0;
    double offset = 0.0;
    std::vector<double> radii;
    std::vector<double> heights;
    if (!in.I32(segments, 20, "11") || !in.F64(offset, 21, "12") || !in.Table(radii, 22, "13", 23, "14")
        || !in.Table(heights, 24, "15", 25, "16"))
        return false;
    layer->SetOffset(offset);
    // Taken before the move, since heights has no dependable size afterwards. With 5 stored
    // heights, a segment count of 3 shortens the profile, while 5, 8 or -1 leaves the tables as
    // they were read.
    const std::size_t stored = heights.size();
    layer->SetHeights(std::move(heights));
    layer->SetRadii(std::move(radii));
    // The tables are the profile; a smaller segment count than they hold shortens them. A larger
    // one cannot be built from them (and is not grown from a damaged number).
    if (segments >= 0 && static_cast<std::size_t>(segments) < stored)
        layer->SetSegmentCount(segments);
    if (v >= 6) {
        double angle = 0.0;
        // Rotation starts from the layer's present value and angle from 0, so in a version 9 chunk
        // that ends here the rotation is kept and the angle becomes 0.
        double rotation = layer->GetRotation();
        if (!in.F64(angle, 26, "16a") || !in.F64(rotation, 27, "16b"))
            return false;
        layer->SetTopSegmentAngle(angle);
        layer->SetRotation(rotation);
    }
    if (v >= 7) {
        bool overrideSet = false;
        double overrideValue = 0.0;
        if (!in.FlagOfOne(overrideSet, 28, "16c") || !in.F64(overrideValue, 29, "16d"))
            return false;
        // The value is consumed even when the flag is clear, to keep the reading position. A clear
        // flag does not touch the override the layer already has.
        if (overrideSet)
            layer->SetOverride(overrideValue);
        if (index == GuidingLayerIndex) {
            auto* guide = dynamic_cast<Implants::GuidingLayer*>(layer);
            float distance = guide->GetCylinderDistance();
            bool dual = guide->IsDual();
            if (!in.F32(distance, 30, "16e") || !in.FlagOfOne(dual, 31, "16f"))
                return false;
            guide->SetCylinderDistance(distance);
            guide->SetDual(dual);
        }
    }
    if (v >= 3) {
        std::wstring fileName;
        std::uint32_t meshSize = 0;
        std::uint32_t packedSize = 0;
        if (!in.Text(fileName, 32, "18") || !in.U32(meshSize, 33, "17") || !in.U32(packedSize, 34, "19"))
            return false;
        layer->SetFileName(fileName);
        // A mesh size of 0 means that no packed bytes follow, and the layer's present mesh data is
        // left alone.
        if (meshSize != 0) {
            StudyChunkReader& chunk = in.Chunk();
            // The product needs 64 bits: 5,000,000 packed bytes times 1032 is about 5.16 billion,
            // beyond a u32. Ten packed bytes admit a mesh of at most 10,320 bytes, and zero packed
            // bytes admit none, as meshSize is not 0 here.
            if (packedSize > chunk.Remaining() || meshSize > std::uint64_t(packedSize) * MaxInflateRatio)
                return in.Failed(36, "20");
            std::vector<std::uint8_t> packed;
            std::vector<std::uint8_t> mesh;
            try {
                packed.resize(packedSize);
                mesh.resize(meshSize);
            } catch (const std::bad_alloc&) {
                Utils::WriteLog("Study::LoadChunkIMPLANT memory error during read mesh");
                return in.Failed(35, "20");
            }
            if (!chunk.ReadBytes(packed.data(), packedSize))
                return in.Failed(36, "20");
            // Passed in as the room in mesh and compared afterwards as the size produced. A stream
            // that unpacks to fewer bytes than the record announced is refused instead of leaving
            // a zero-filled tail.
            std::size_t inflated = mesh.size();
            if (!Utils::Uncompress(mesh.data(), &inflated, packed.data(), packed.size()) || inflated != mesh.size()) {
                Utils::WriteLog("Study::LoadChunkIMPLANT uncompress error");
                return in.Failed(37, "20");
            }
            layer->SetMeshData(std::move(mesh));
        }
    }
    return true;
}

// Reads the chunk's fields into the implant.
bool ReadImplant(ImplantFields& in, Implants::Implant& implant)
{
    // Fills the implant in the order SaveImplant writes. Locals such as colour, jaw and the names
    // begin with the present values, so a field that is missing at the end of a version 9 chunk,
    // or that an older version lacks, writes back what was there.
    const int v = in.Version();
    Implants::ImplantParameters& state = implant.GetImplantParameters();
    std::uint32_t colour = state.color.ToRGBA();
    Math::Matrix matrix;
    // Slot 1 is used only when the active point is exactly 1; any other value selects slot 0.
    // LoadChunkIMPLANT uses the same expression to find the point again, so both have to pick the
    // same slot.
    Math::Point& pivot = state.manipulatorPoints[state.activeManipulatorPoint == 1 ? 1 : 0];
    if (!in.Text(state.name, 1, "1") || !in.Flag(state.visible, 2, "2") || !in.U32(colour, 3, "3"))
        return false;
    state.color.SetRGB(colour);
    for (double& value : matrix.m) {
        if (!in.F64(value, 4, "4"))
            return false;
    }
    // The stored matrix goes wholly into objectMatrix, and placementMatrix is reset to a default
    // Matrix so that no earlier placement remains beside it.
    state.objectMatrix = matrix;
    state.placementMatrix = Math::Matrix();
    if (!in.F32(pivot.x, 5, "5") || !in.F32(pivot.y, 6, "6") || !in.F32(pivot.z, 7, "7"))
        return false;
    if (v >= 4) {
        // Carried as u32 in the file and cast back, so a negative value survives: -1 is stored as
        // 0xFFFFFFFF and returns as -1.
        std::uint32_t jaw = static_cast<std::uint32_t>(state.mandibular);
        if (!in.Flag(state.leadingImplant, 8, "2") || !in.U32(jaw, 9, "7a"))
            return false;
        state.mandibular = static_cast<std::int32_t>(jaw);
    }
    if (v >= 5 && !in.Flag(state.locked, 10, "7b"))
        return false;
    if (v >= 8 && !in.I32(state.toothNumber, 11, "7c"))
        return false;

    // Needed before any further field, because the rest of the chunk is stored into it. An older
    // version logs its own line here and records no failed code, which LoadChunkIMPLANT takes into
    // account by not calling Fail.
    Implants::ImplantSettings* definition = implant.GetDefinition();
    if (!definition) {
        if (v < CurrentVersion) {
            Utils::WriteLog("Study::LoadChunkIMPLANT get settings error");
            return false;
        }
        return in.Failed(12, "");
    }
    std::wstring producer = definition->GetProducer();
    std::wstring line = definition->GetLine();
    std::wstring name = definition->GetName();
    if (v >= 2 && (!in.Text(producer, 13, "8a") || !in.Text(line, 14, "8b")))
        return false;
    if (!in.Text(name, 15, "8c"))
        return false;
    definition->SetProducer(producer);
    definition->SetLine(line);
    definition->SetName(name);
    if (v >= 2) {
        std::uint32_t definitionColour = definition->GetColor().ToRGBA();
        if (!in.U32(definitionColour, 16, "8d"))
            return false;
        Math::Color color = definition->GetColor();
        color.SetRGB(definitionColour);
        // Alpha is forced to opaque whatever the stored colour number holds.
        color.a = 1.0f;
        definition->SetColor(color);
    }
    if (v >= CurrentVersion) {
        double boneLevel = definition->GetBoneLevelOffset();
        if (!in.F64(boneLevel, 17, ""))
            return false;
        definition->SetBoneLevelOffset(boneLevel);
    }
    std::uint32_t layerCount = 0;
    if (!in.U32(layerCount, 18, "9"))
        return false;
    for (std::uint32_t l = 0; l < layerCount; ++l) {
        // Past the end of a version 9 chunk every field read succeeds without reading. Without
        // this stop, a count larger than the records present would keep index at 0 and overwrite
        // layer 0 with empty tables, once for each missing record.
        if (v == CurrentVersion && in.Chunk().Remaining() == 0)
            break;
        if (!ReadImplantLayer(in, *definition))
            return false;
    }
    return true;
}

} // namespace

// ----------------------------------------------------------------------------------------------
bool Study::LoadChunkIMPLANT(StudyChunkReader& chunk, std::uint32_t id)
{
    // The implant is built for the current scene and appended to its list, so the scene has to be
    // set before an IMPLANT chunk is loaded.
    if (!m_CurrentScene) {
        Utils::WriteLog("Study::LoadChunkIMPLANT geometry not found");
        return false;
    }
    const int version = static_cast<int>(id & 0xfu);
    // The unique_ptr owns the implant until release below, so each early return destroys it and
    // leaves the scene's list unchanged.
    auto implant = std::unique_ptr<Implants::Implant>(new (std::nothrow) Implants::Implant(m_CurrentScene));
    if (!implant) {
        Utils::WriteLog("Study::LoadChunkIMPLANT memory error (0)");
        return false;
    }
    ImplantFields in(chunk, version);
    if (!ReadImplant(in, *implant)) {
        // A missing definition of the older versions has logged its own line.
        return implant->GetDefinition() || version == CurrentVersion ? in.Fail() : false;
    }
    // Rebuilding the meshes places the pivot at the box centre; the stored one is the user's.
    Implants::ImplantParameters& state = implant->GetImplantParameters();
    Math::Point& pivot = state.manipulatorPoints[state.activeManipulatorPoint == 1 ? 1 : 0];
    // A copy, not a reference: Generate changes the point that pivot refers to, and the assignment
    // after it puts this value back.
    const Math::Point stored = pivot;
    if (!implant->Generate()) {
        Utils::WriteLog("Study::LoadChunkIMPLANT Generate() implant error");
        if (version == CurrentVersion)
            Utils::WriteLog("Study::LoadChunkIMPLANT read error(38)");
        return false;
    }
    pivot = stored;
    std::vector<Implants::Implant*>& implants = m_CurrentScene->GetImplants();
    // Ownership passes to the scene's list here. A visible implant becomes the current one, so
    // after loading visible, visible, hidden into an empty list the index is 1.
    implants.push_back(implant.release());
    if (implants.back()->IsVisible())
        m_CurrentScene->GetParameters().currentImplantIndex = static_cast<int>(implants.size()) - 1;
    // Version 9 steps over bytes left behind the known fields; for older versions the reader stays
    // where the last field ended.
    return version != CurrentVersion || chunk.SkipRest();
}

// ----------------------------------------------------------------------------------------------
bool Study::SaveImplant(StudyChunkWriter& out)
{
    // Having no current scene is not an error: nothing is written and saving goes on. Implants
    // without a definition are passed over in the same way.
    if (!m_CurrentScene)
        return true;
    for (Implants::Implant* implant : m_CurrentScene->GetImplants()) {
        const Implants::ImplantSettings* definition = implant ? implant->GetDefinition() : nullptr;
        if (!definition)
            continue;
        // Length pass: the layers written (those of the library, not the derived ones) with
        // their packed meshes.
        struct Written {
            // The layer's key in the definition, stored because skipped layers leave gaps. If
            // layer 1 of 0 to 2 is derived, the file holds two records with keys 0 and 2, and the
            // loader finds their layers by key.
            int index;
            const Implants::ImplantLayer* layer;
            std::vector<std::uint8_t> packed;
        };
        std::vector<Written> layers;
        std::uint32_t length = StudyChunkWriter::StudyStringSize(implant->GetName())
            + StudyChunkWriter::StudyStringSize(definition->GetProducer())
            + StudyChunkWriter::StudyStringSize(definition->GetLine())
            + StudyChunkWriter::StudyStringSize(definition->GetName()) + FixedChunkBytes;
        for (int k = 0; k < definition->GetLayerCount(); ++k) {
            const Implants::ImplantLayer* layer = definition->GetLayer(k);
            if (!layer || layer->IsDerived())
                continue;
            Written written{k, layer, {}};
            // A plain layer with 3 radii and 3 heights takes 57 + 48 = 105 bytes plus its file
            // name and packed mesh; the guiding layer takes 5 more. A field added to the record
            // has to be counted here as well.
            length += FixedLayerBytes
                + 8 * static_cast<std::uint32_t>(layer->GetRadii().size() + layer->GetHeights().size())
                + (k == GuidingLayerIndex ? GuideBytes : 0) + StudyChunkWriter::StudyStringSize(layer->GetFileName());
            const std::vector<std::uint8_t>& mesh = layer->GetMeshData();
            if (!mesh.empty()) {
                try {
                    // Sized for the worst case first, then cut to the packed size that the length
                    // and the record use. Packing is finished before this implant's header is
                    // written, so a failure here leaves no half-written chunk for it.
                    written.packed.resize(Utils::CompressBound(mesh.size()));
                } catch (const std::bad_alloc&) {
                    Utils::WriteLog("Study::SaveImplant memory allocation error");
                    return false;
                }
                std::size_t packedSize = written.packed.size();
                if (!Utils::Compress(written.packed.data(), &packedSize, mesh.data(), mesh.size())) {
                    Utils::WriteLog("Study::SaveImplant compression error");
                    return false;
                }
                written.packed.resize(packedSize);
                length += static_cast<std::uint32_t>(packedSize);
            }
            layers.push_back(std::move(written));
        }

        const Implants::ImplantParameters& state = implant->GetImplantParameters();
        const Math::Point pivot = implant->GetActiveManipulatorPoint();
        out.WriteChunkHeader(ImplantChunkId, length);
        out.WriteStudyString(implant->GetName());
        out.WriteFlag(state.visible);
        out.WriteU32(state.color.ToRGBA());
        WriteMatrix(out, implant->GetMatrix());
        WritePoint(out, pivot);
        out.WriteFlag(state.leadingImplant);
        out.WriteU32(static_cast<std::uint32_t>(state.mandibular));
        out.WriteFlag(state.locked);
        out.WriteI32(state.toothNumber);
        out.WriteStudyString(definition->GetProducer());
        out.WriteStudyString(definition->GetLine());
        out.WriteStudyString(definition->GetName());
        out.WriteU32(definition->GetColor().ToRGBA());
        out.WriteF64(definition->GetBoneLevelOffset());
        // Counts the collected layers, not GetLayerCount, because the loader expects exactly as
        // many records as follow.
        out.WriteU32(static_cast<std::uint32_t>(layers.size()));
        for (const Written& written : layers) {
            const Implants::ImplantLayer& layer = *written.layer;
            out.WriteI32(written.index);
            out.WriteI32(layer.GetSegmentCount());
            out.WriteF64(layer.GetOffset());
            out.WriteU32(static_cast<std::uint32_t>(layer.GetRadii().size()));
            for (double radius : layer.GetRadii())
                out.WriteF64(radius);
            out.WriteU32(static_cast<std::uint32_t>(layer.GetHeights().size()));
            for (double height : layer.GetHeights())
                out.WriteF64(height);
            out.WriteF64(layer.GetTopSegmentAngle());
            out.WriteF64(layer.GetRotation());
            out.WriteFlag(layer.HasOverride());
            out.WriteF64(layer.GetOverride());
            // Depends on the key alone, as the length pass does: even if the cast gives null, a 0
            // distance and a clear flag fill the 5 counted bytes.
            if (written.index == GuidingLayerIndex) {
                const auto* guide = dynamic_cast<const Implants::GuidingLayer*>(&layer);
                out.WriteF32(guide ? guide->GetCylinderDistance() : 0.0f);
                out.WriteFlag(guide && guide->IsDual());
            }
            out.WriteStudyString(layer.GetFileName());
            // An empty mesh writes two zero sizes and no bytes, which the loader takes as no mesh.
            out.WriteU32(static_cast<std::uint32_t>(layer.GetMeshData().size()));
            out.WriteU32(static_cast<std::uint32_t>(written.packed.size()));
            out.WriteBytes(written.packed.data(), written.packed.size());
        }
    }
    return true;
}

} // namespace Tovo::Studies
