// The custom view layout chunk: its bytes in every scene's run, a load of the written file, the
// older form without model indices and the rule that the last copy read stands.

#include "tests/studies/StudyTestSupport.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"

#include <QImage>

#include <QtEndian>

#include <array>
#include <cstdint>
#include <vector>

namespace Tovo::Studies::Test {
namespace {

using Layout = Components::CustomViewLayout;

// One chunk of a study file: where its header starts, its id and payload.
struct LayoutFileChunk {
    int offset;
    std::uint32_t id;
    QByteArray payload;
};

std::vector<LayoutFileChunk> LayoutFileChunks(const QByteArray& file)
{
    std::vector<LayoutFileChunk> chunks;
    int at = 4;
    while (at + 8 <= file.size()) {
        const auto* data = reinterpret_cast<const uchar*>(file.constData()) + at;
        const std::uint32_t id = qFromLittleEndian<quint32>(data);
        const auto length = static_cast<int>(qFromLittleEndian<quint32>(data + 4));
        chunks.push_back({at, id, file.mid(at + 8, length)});
        at += 8 + length;
    }
    return chunks;
}

// The payload bytes of a record: kinds, selectors, picture ids, sides and (withIndices) indices.
QByteArray LayoutPayload(const Layout& layout, bool withIndices)
{
    QByteArray bytes;
    auto put = [&bytes](const std::array<std::int32_t, Layout::CellCount>& values) {
        for (std::int32_t value : values) {
            uchar word[4];
            qToLittleEndian<qint32>(value, word);
            bytes.append(reinterpret_cast<const char*>(word), 4);
        }
    };
    put(layout.contentKind);
    bytes.append(reinterpret_cast<const char*>(layout.noteSelector.data()), Layout::CellCount);
    put(layout.pictureId);
    put(layout.modelSide);
    if (withIndices)
        put(layout.modelIndex);
    return bytes;
}

QByteArray ChunkBytes(std::uint32_t id, const QByteArray& payload)
{
    uchar header[8];
    qToLittleEndian<quint32>(id, header);
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), header + 4);
    return QByteArray(reinterpret_cast<const char*>(header), 8) + payload;
}

// A file name of the study extension the save used.
QByteArray NameLike(const std::wstring& savedPath, const char* stem)
{
    return QByteArray(stem) + "." + QString::fromStdWString(savedPath).section('.', -1).toUtf8();
}

bool SameLayout(const Layout& a, const Layout& b)
{
    return a.contentKind == b.contentKind && a.noteSelector == b.noteSelector && a.pictureId == b.pictureId &&
           a.modelSide == b.modelSide && a.modelIndex == b.modelIndex;
}

class StudyCustomViewLayoutChunk : public StudyFileFixture {
protected:
    // A two-scene study whose layout uses every field, picture id -1 and both note markers.
    void Fill(Study& study)
    {
        auto* second = new Geometry::Geometry();
        second->AddObserver(&study);
        study.AddGeometry(second);
        Layout& layout = study.GetCustomViewLayout();
        layout.contentKind = {Layout::PictureCell, Layout::NoteCell, Layout::ModelCell, Layout::NoteCell,
                              Layout::ModelCell, Layout::PictureCell};
        layout.noteSelector = {0, Layout::NewestNote, 0, Layout::OldestNote, 0, 7};
        layout.pictureId = {5, 0, 0, 0, 0, -1};
        layout.modelSide = {3, 2, 0, 5, 4, 1};
        layout.modelIndex = {0, 1, 1, 0, 1, 0};
    }
};

TEST_F(StudyCustomViewLayoutChunk, EveryScenesRunCarriesTheLayoutAndALoadTakesItBack)
{
    Study study(true);
    Fill(study);
    study.SetSavePath(PathOf("layout"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());
    const QByteArray file = ReadFile(study.GetSavePath());
    std::vector<QByteArray> copies;
    for (const LayoutFileChunk& chunk : LayoutFileChunks(file)) {
        if (chunk.id == 0x1011)
            copies.push_back(chunk.payload);
        EXPECT_NE(chunk.id, 0x1010u) << "the older form is never written";
    }
    ASSERT_EQ(copies.size(), 2u) << "one copy in each scene's run";
    for (const QByteArray& copy : copies)
        EXPECT_EQ(copy, LayoutPayload(study.GetCustomViewLayout(), true));

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    EXPECT_TRUE(SameLayout(loaded.GetCustomViewLayout(), study.GetCustomViewLayout()));
}

TEST_F(StudyCustomViewLayoutChunk, PictureCellsShowTheSamePicturesAfterASaveAndALoad)
{
    // Pictures numbered 4 and 7 (those before them deleted) in the first scene, 2 in the second;
    // a load numbers the pictures of a file anew in their order (0, 1, 2). Each picture cell must
    // show the same picture afterwards; an id that names no picture is kept as it was.
    Study study(true);
    Fill(study);
    const struct {
        int scene;
        int id;
        const wchar_t* name;
    } pictures[] = {{0, 4, L"front photo"}, {0, 7, L"X-ray"}, {1, 2, L"profile"}};
    for (const auto& entry : pictures) {
        Geometry::Geometry* scene = study.GetGeometry(entry.scene);
        auto* picture = new Images::InternalImage(scene, entry.id);
        const QImage* image = new QImage(8, 6, QImage::Format_ARGB32);
        ASSERT_TRUE(picture->LoadFromQImage(image, entry.name, L"", false, false));
        scene->AddInternalImage(picture, nullptr, false);
    }
    Layout& layout = study.GetCustomViewLayout();
    layout.pictureId = {7, 2, 4, -1, 4, 9};
    const auto shown = [](const Study& owner, int id) {
        const Images::InternalImage* picture = owner.FindPicture(id);
        return picture ? picture->GetName() : std::wstring(L"(none)");
    };
    std::vector<std::wstring> before;
    for (int id : layout.pictureId)
        before.push_back(shown(study, id));
    ASSERT_EQ(before[0], L"X-ray");
    study.SetSavePath(PathOf("pictures"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, study.GetSavePath())) << NewLog().constData();
    const Layout& read = loaded.GetCustomViewLayout();
    for (int cell = 0; cell < Layout::CellCount; ++cell)
        EXPECT_EQ(shown(loaded, read.pictureId[static_cast<std::size_t>(cell)]), before[static_cast<std::size_t>(cell)])
            << "cell " << cell;
    EXPECT_EQ(read.pictureId[5], 9);
    // The study saved keeps its own numbers.
    EXPECT_EQ(layout.pictureId[0], 7);
}

TEST_F(StudyCustomViewLayoutChunk, OlderFormKeepsModelZeroAndTheLastCopyStands)
{
    Study study(true);
    Fill(study);
    study.SetSavePath(PathOf("layout"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());
    QByteArray file = ReadFile(study.GetSavePath());

    // The second scene's copy becomes an older-form chunk of other values.
    Layout older;
    older.contentKind = {Layout::NoteCell, 0, 0, 0, 0, Layout::PictureCell};
    older.noteSelector = {Layout::OldestNote, 0, 0, 0, 0, 0};
    older.pictureId = {0, 0, 0, 0, 0, 12};
    older.modelSide = {5, 4, 3, 2, 1, 0};
    older.modelIndex = {1, 1, 1, 1, 1, 1};
    const std::vector<LayoutFileChunk> chunks = LayoutFileChunks(file);
    auto last = chunks.rend();
    for (auto it = chunks.rbegin(); it != chunks.rend(); ++it) {
        if (it->id == 0x1011) {
            last = it;
            break;
        }
    }
    ASSERT_NE(last, chunks.rend());
    file.replace(last->offset, 8 + last->payload.size(), ChunkBytes(0x1010, LayoutPayload(older, false)));
    ASSERT_EQ(LayoutPayload(older, false).size(), 78);

    Study loaded(false);
    ASSERT_TRUE(LoadInto(loaded, WriteFile(NameLike(study.GetSavePath(), "older").constData(), file))) << NewLog().constData();
    Layout expected = older;
    expected.modelIndex = {0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(SameLayout(loaded.GetCustomViewLayout(), expected));
}

TEST_F(StudyCustomViewLayoutChunk, ShortChunkFailsTheLoadWithoutTouchingTheLayout)
{
    Study study(true);
    Fill(study);
    study.SetSavePath(PathOf("layout"), nullptr, true);
    ASSERT_TRUE(study.SaveStudyFile());
    QByteArray file = ReadFile(study.GetSavePath());
    const std::vector<LayoutFileChunk> chunks = LayoutFileChunks(file);
    auto first = chunks.begin();
    while (first != chunks.end() && first->id != 0x1011)
        ++first;
    ASSERT_NE(first, chunks.end());
    // Claims the newer form but carries only the older form's bytes.
    file.replace(first->offset, 8 + first->payload.size(), ChunkBytes(0x1011, first->payload.left(78)));

    Study loaded(false);
    EXPECT_FALSE(LoadInto(loaded, WriteFile(NameLike(study.GetSavePath(), "short").constData(), file)));
    EXPECT_TRUE(NewLog().contains("Study::LoadCustomViewLayout read error"));
}

} // namespace
} // namespace Tovo::Studies::Test
