// Scene-start, zero-model and client-account chunks.
#include "tovo/studies/Study.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/StudyChunkReader.h"
#include "tovo/studies/StudyChunkWriter.h"
#include "tovo/utils/Log.h"

namespace Tovo::Studies {

namespace {

// Opens a scene when its start chunk is read, and reads and writes the study-wide zero-model flag
// and client account. FC_NEXTGEOMETRY has to run before the chunks that fill a scene, and it lists
// the scene only after its start chunk has been read. The two study-wide records are optional:
// their writers succeed without output when there is nothing to store. Loader and writer of a
// record rely on the same field order.
constexpr std::uint32_t SceneStartWithNote = 0x1871;
constexpr std::uint32_t ZeroModelChunk = 0x1890;
constexpr std::uint32_t ClientAccountChunk = 0x1b70;

} // namespace

bool Study::FC_NEXTGEOMETRY(StudyChunkReader& chunk, std::uint32_t id)
{
    Geometry::Geometry* scene = StartCurrentScene();
    std::wstring name;
    if (!chunk.ReadStudyString(name)) {
        Utils::WriteLog("Study::FC_NEXTGEOMETRY read error(1)");
        return false;
    }
    scene->GetParameters().name = name;
    // Start chunks with another id hold the name alone, and the new scene's note is then not set
    // here.
    if (id == SceneStartWithNote) {
        std::wstring note;
        if (!chunk.ReadStudyString(note)) {
            Utils::WriteLog("Study::FC_NEXTGEOMETRY read error(2)");
            return false;
        }
        scene->SetNote(note);
    }
    // Listed only now: if the name or note cannot be read, the scene does not get into m_Scenes
    // and the not-listed mark is not cleared.
    m_Scenes.push_back(scene);
    m_CurrentSceneNotListed = false;
    return true;
}

bool Study::LoadChunkFC_ZEROMODEL(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    std::uint32_t value = 0;
    if (!chunk.ReadU32(value)) {
        Utils::WriteLog("Study::LoadChunkFC_ZEROMODEL read error(1)");
        return false;
    }
    // Only 1 turns the flag on; 0, 2 or any other value turns it off.
    m_ZeroModel = value == 1;
    return true;
}

bool Study::SaveZeroModel(StudyChunkWriter& out)
{
    if (!m_ZeroModel)
        return true;
    out.WriteChunkHeader(ZeroModelChunk, 4);
    return out.WriteU32(1);
}

bool Study::LoadChunkClientAccount(StudyChunkReader& chunk, std::uint32_t /*id*/)
{
    // A second account chunk fills the same record again instead of replacing the object.
    if (!m_ClientAccount)
        m_ClientAccount = std::make_unique<ClientAccount>();
    ClientAccount& account = *m_ClientAccount;
    std::wstring* texts[] = {&account.namePart1, &account.namePart2, &account.jaw,
                             &account.code1,     &account.code2,     &account.displayName};
    // Numbers the fields for the log across both loops: texts are 1 to 6, date and time 7 to 12,
    // so a failure at the minute logs 11.
    int readNumber = 1;
    for (std::wstring* text : texts) {
        if (!chunk.OptionalStudyString(*text)) {
            Utils::WriteLog("Study::LoadChunkClientAccount read error(%d)", readNumber);
            return false;
        }
        ++readNumber;
    }
    // A chunk that ends before the date keeps the record's numbers as they are.
    std::uint32_t* numbers[] = {&account.year, &account.month, &account.day,
                                &account.hour, &account.minute, &account.second};
    for (std::uint32_t* number : numbers) {
        // A chunk may end between two numbers, but 1 to 3 leftover bytes still start a read and
        // fail.
        if (chunk.Remaining() != 0 && !chunk.ReadU32(*number)) {
            Utils::WriteLog("Study::LoadChunkClientAccount read error(%d)", readNumber);
            return false;
        }
        ++readNumber;
    }
    return chunk.SkipRest();
}

bool Study::SaveSceneStart(StudyChunkWriter& out, const Geometry::Geometry& scene)
{
    const std::wstring name = scene.GetName();
    const std::wstring note = scene.GetNote();
    // The id with a note is used even for an empty note, so the loader finds two strings under it.
    // Both lengths come from the local copies that are then written.
    return out.WriteChunkHeader(SceneStartWithNote,
                                StudyChunkWriter::StudyStringSize(name) + StudyChunkWriter::StudyStringSize(note)) &&
           out.WriteStudyString(name) && out.WriteStudyString(note);
}

bool Study::SaveClientAccount(StudyChunkWriter& out)
{
    if (!m_ClientAccount)
        return true;
    const ClientAccount& account = *m_ClientAccount;
    const std::wstring* texts[] = {&account.namePart1, &account.namePart2, &account.jaw,
                                   &account.code1,     &account.code2,     &account.displayName};
    // Six 4-byte date and time numbers; the text sizes are added below.
    std::uint32_t length = 24;
    for (const std::wstring* text : texts)
        length += StudyChunkWriter::StudyStringSize(*text);
    out.WriteChunkHeader(ClientAccountChunk, length);
    for (const std::wstring* text : texts)
        out.WriteStudyString(*text);
    for (std::uint32_t number : {account.year, account.month, account.day, account.hour, account.minute, account.second})
        out.WriteU32(number);
    return out.Good();
}

} // namespace Tovo::Studies
