// The stored picture: how it keeps and reduces its bytes, its edits (rotations and mirrors against
// ImageMagick, pixel for pixel; the stored bytes against djpeg and pngcheck), its undo steps and
// the picture list of a study.

#include "tests/images/DebianPictureTools.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/geometry/HistoryCommandGeometryObject.h"
#include "tovo/history/images/HistoryCommandInternalImage.h"
#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"
#include "tovo/studies/Study.h"

#include <QBuffer>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace Tovo::Images::Test {
namespace {

using Tovo::Test::DecodeWithTool;
using Tovo::Test::LargestChannelDifference;

// An opaque picture of seeded random pixels: every rotation and mirror moves distinct values.
QImage RandomPicture(int width, int height, quint32 seed)
{
    // The same size and seed give the same pixels in each run, so a failing comparison can be
    // repeated.
    QRandomGenerator random(seed);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, random.generate() | 0xFF000000u);
    return picture;
}

bool StartsWith(const InternalImage& picture, const QByteArray& magic)
{
    // The length is tested first: the QByteArray copies as many bytes as the magic has, which
    // would read past the end of a shorter picture.
    return picture.GetByteCount() >= static_cast<std::uint32_t>(magic.size()) &&
           QByteArray(reinterpret_cast<const char*>(picture.GetData().bytes.data()), magic.size()) == magic;
}

const QByteArray PngMagic("\x89PNG", 4);
const QByteArray JpegMagic("\xFF\xD8\xFF", 3);

// The settings and the history are shared by the whole process. The fixture therefore saves the
// four picture settings before each test, puts them back afterwards and empties the history on
// both sides, so that neither limits nor undo steps pass from one test to the next.
class InternalImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
        // The values are assigned by position, so their order must match the members of m_Saved.
        m_Saved = {settings.MaxPicturesWidth, settings.MaxPicturesHeight, settings.DoNotCropPictures,
                   settings.DoNotApplyForRTG};
        // Tests that expect CanUndo() to be false depend on this empty start.
        History::HistoryManager::GetInstance()->ClearHistory();
    }
    void TearDown() override
    {
        ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
        settings.MaxPicturesWidth = m_Saved.width;
        settings.MaxPicturesHeight = m_Saved.height;
        settings.DoNotCropPictures = m_Saved.doNotCrop;
        settings.DoNotApplyForRTG = m_Saved.doNotApplyForXRay;
        History::HistoryManager::GetInstance()->ClearHistory();
    }
    // Writes straight into the shared settings and restores nothing itself; that is left to
    // TearDown, so a test may call it several times with different limits.
    static void SetLimits(unsigned width, unsigned height, bool doNotCrop, bool doNotApplyForXRay)
    {
        ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
        settings.MaxPicturesWidth = width;
        settings.MaxPicturesHeight = height;
        settings.DoNotCropPictures = doNotCrop;
        settings.DoNotApplyForRTG = doNotApplyForXRay;
    }
    QString PathOf(const QString& name) const { return m_Folder.filePath(name); }

    // GoogleTest builds a new fixture for each test, so each one gets an empty folder, which is
    // removed with its files when the fixture is destroyed.
    QTemporaryDir m_Folder;
    struct {
        unsigned width, height;
        bool doNotCrop, doNotApplyForXRay;
    } m_Saved{};
};

TEST(InternalImageFloatingView, TheWindowOfAPictureGoesWithThePictureUnlessItHasGoneBefore)
{
    // A QPointer turns null when its object is deleted, which lets the test see the deletion
    // without touching freed memory.
    QPointer<QObject> window = new QObject;
    // The companion is a child of the window, so deleting the window deletes it too.
    QPointer<QObject> companion = new QObject(window.data());
    {
        InternalImage picture(nullptr);
        EXPECT_EQ(picture.GetFloatingView(), nullptr);
        picture.SetFloatingView(window.data(), companion.data());
        EXPECT_EQ(picture.GetFloatingView(), window.data());
        EXPECT_EQ(picture.GetFloatingCompanion(), companion.data());
    }
    // The picture was destroyed at the end of the block above and must have taken the window
    // along.
    EXPECT_TRUE(window.isNull());
    // A window the user closed first is not deleted again.
    auto* closed = new QObject;
    InternalImage picture(nullptr);
    picture.SetFloatingView(closed, nullptr);
    delete closed;
    // The picture has to notice the deletion, because its own destructor still runs at the end of
    // this test and would otherwise delete the window a second time.
    EXPECT_EQ(picture.GetFloatingView(), nullptr);
}

TEST_F(InternalImageTest, StoredSizeFollowsTheLimitsTheReduceFlagAndTheXRaySettings)
{
    // The smaller of the two ratios decides: 400 x 300 in 192 x 108 gives 0.48 and 0.36, hence 144
    // x 108, while 300 x 80 is bound by its width, 0.64, and gets 80 x 0.64 = 51 rows. doNotCrop
    // switches the limits off, but for an X-ray only if doNotApplyForXRay is set as well.
    struct Row {
        int width, height;
        unsigned maxWidth, maxHeight;
        bool reduce, doNotCrop, xRay, doNotApplyForXRay;
        QSize stored;
    };
    const Row rows[] = {
        {400, 300, 192, 108, true, false, false, false, {144, 108}}, // s = 0.36
        {300, 80, 192, 108, true, false, false, false, {192, 51}},   // width first over the limit
        {400, 300, 192, 108, false, false, false, false, {400, 300}},
        {400, 300, 192, 108, true, true, false, false, {400, 300}},
        {400, 300, 192, 108, true, true, true, false, {144, 108}},
        {400, 300, 192, 108, true, true, true, true, {400, 300}},
        {100, 100, 192, 108, true, false, false, false, {100, 100}},
    };
    for (const Row& row : rows) {
        SetLimits(row.maxWidth, row.maxHeight, row.doNotCrop, row.doNotApplyForXRay);
        InternalImage picture(nullptr);
        // The picture is passed as a heap object and not deleted here, as in the other calls of
        // LoadFromQImage in these tests.
        const auto* source = new QImage(RandomPicture(row.width, row.height, 1));
        ASSERT_TRUE(picture.LoadFromQImage(source, L"name", L"text", row.reduce, row.xRay));
        // This holds for the rows that keep their size too: a picture given as a QImage is stored
        // as JPEG whether it is reduced or not. As that loses detail, only sizes are compared.
        EXPECT_TRUE(StartsWith(picture, JpegMagic));
        ASSERT_TRUE(picture.GetImage());
        EXPECT_EQ(picture.GetImage()->size(), row.stored) << row.width << "x" << row.height;
        EXPECT_EQ(picture.GetName(), L"name");
        EXPECT_EQ(picture.GetDescription(), L"text");
    }
}

TEST_F(InternalImageTest, FileBytesAreKeptUntilAnEditReencodesThemAsPng)
{
    // The limits lie far above 9 x 7, since a picture over them would be encoded anew and lose its
    // original bytes.
    SetLimits(1920, 1080, false, false);
    const QString png = PathOf("small.png");
    ASSERT_TRUE(RandomPicture(9, 7, 2).save(png));
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The comparison needs the bytes as they are on disk; equal pixels alone would not show that
    // the file was stored without encoding it again.
    const QByteArray original = file.readAll();

    InternalImage picture(nullptr);
    ASSERT_TRUE(picture.LoadFromFile(png.toStdWString(), L"p", L""));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(picture.GetData().bytes.data()),
                         static_cast<int>(picture.GetByteCount())),
              original);
    picture.MirrorHorizontally(false);
    EXPECT_TRUE(StartsWith(picture, PngMagic));

    // A file larger than the limits is stored reduced, as JPEG.
    SetLimits(4, 4, false, false);
    ASSERT_TRUE(picture.LoadFromFile(png.toStdWString(), L"p", L""));
    EXPECT_TRUE(StartsWith(picture, JpegMagic));
    // The width decides: 9 x 7 scaled by 4 / 9 is 4 x 3.1, stored as 4 x 3.
    EXPECT_EQ(picture.GetImage()->size(), QSize(4, 3));

    EXPECT_FALSE(picture.LoadFromFile(PathOf("missing.png").toStdWString(), L"p", L""));
    const QString notAPicture = PathOf("text.png");
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    // Closing writes the buffered text to disk; before that the loader could find an empty file.
    text.close();
    // The name ends in .png, but the content decides.
    EXPECT_FALSE(picture.LoadFromFile(notAPicture.toStdWString(), L"p", L""));
}

TEST_F(InternalImageTest, CropThumbnailAndUndecodableBytes)
{
    SetLimits(1920, 1080, false, false);
    const QImage source = RandomPicture(300, 600, 3);
    InternalImage picture(nullptr);
    ASSERT_TRUE(picture.LoadFromQImage(new QImage(source), L"p", L"", false, false));
    ASSERT_TRUE(picture.GetSmallImageVersion());
    // A quarter of 300 x 600: the thumbnail keeps the proportions.
    EXPECT_EQ(picture.GetSmallImageVersion()->size(), QSize(75, 150));
    // Later comparisons start from the decoded picture, not from the source, because the JPEG step
    // has already changed the pixels. It is held by value, since Crop replaces the picture behind
    // the pointer.
    const QImage decoded = *picture.GetImage();
    // The far corner comes first and both corners are included: columns 5 to 10 are 10 - 5 + 1 = 6
    // wide, rows 8 to 20 are 13 high.
    EXPECT_EQ(picture.GetCroppedImage(10, 20, 5, 8), decoded.copy(5, 8, 6, 13));
    picture.Crop(10, 20, 5, 8, false);
    ASSERT_TRUE(picture.GetImage());
    // The cropped picture is stored as PNG, which loses nothing, so the pixels must match exactly.
    // The conversion is needed because QImage pictures of different formats do not compare as
    // equal.
    EXPECT_EQ(*picture.GetImage(), decoded.copy(5, 8, 6, 13).convertToFormat(picture.GetImage()->format()));
    EXPECT_TRUE(StartsWith(picture, PngMagic));

    // Bytes that are no picture stay as they are; only the decoded forms are missing.
    InternalImage broken(nullptr);
    ASSERT_TRUE(broken.CreateData(5, L"b", L""));
    // The bytes begin like a JPEG but cannot be decoded, so a check of the first bytes alone would
    // not be enough. The length is given because one of them is zero.
    std::memcpy(broken.GetBytes(), "\xFF\xD8\xFF\x00\x01", 5);
    EXPECT_EQ(broken.GetImage(), nullptr);
    EXPECT_EQ(broken.GetSmallImageVersion(), nullptr);
    broken.MirrorHorizontally(true);
    EXPECT_EQ(broken.GetByteCount(), 5u);
    // Neither the mirror that had nothing to work on nor the Crop above, called with false, may
    // leave an undo step.
    EXPECT_FALSE(History::HistoryManager::GetInstance()->CanUndo());
}

// Each edit against ImageMagick's own operation on the same PNG, both decoded by ImageMagick.
TEST_F(InternalImageTest, RotationsAndMirrorsEqualImageMagickPixelForPixel)
{
    // The input must stay under the limits: a reduced picture would be stored as JPEG and could no
    // longer match exactly.
    SetLimits(1920, 1080, false, false);
    const QString input = PathOf("input.png");
    // Unequal sides make a rotation that mixes up width and height fail.
    ASSERT_TRUE(RandomPicture(13, 7, 4).save(input));
    // Each row pairs an edit with the arguments that make ImageMagick do the same; it rotates
    // clockwise for positive angles, -flip swaps top and bottom, -flop left and right.
    struct Row {
        const char* name;
        std::function<void(InternalImage&)> edit;
        QStringList convert;
    };
    const Row rows[] = {
        {"rotate right", [](InternalImage& p) { p.RotateRight(); }, {"-rotate", "90"}},
        {"rotate left", [](InternalImage& p) { p.RotateLeft(); }, {"-rotate", "-90"}},
        {"rotate 180", [](InternalImage& p) { p.RotateAndMirror(180, false, false, false); }, {"-rotate", "180"}},
        {"mirror vertically", [](InternalImage& p) { p.MirrorVertically(false); }, {"-flip"}},
        {"mirror horizontally", [](InternalImage& p) { p.MirrorHorizontally(false); }, {"-flop"}},
        {"mirror then rotate", [](InternalImage& p) { p.RotateAndMirror(90, false, true, true); },
         {"-flop", "-flip", "-rotate", "90"}},
    };
    int n = 0;
    for (const Row& row : rows) {
        InternalImage picture(nullptr);
        ASSERT_TRUE(picture.LoadFromFile(input.toStdWString(), L"p", L""));
        row.edit(picture);
        const QString ours = PathOf(QString("ours%1.png").arg(n));
        // The counter moves on only here, so both files of a row carry the same number and no row
        // overwrites another's.
        const QString theirs = PathOf(QString("theirs%1.png").arg(n++));
        ASSERT_TRUE(picture.SaveToFile(ours.toStdWString()));
        EXPECT_TRUE(Tovo::Test::PngCheckAccepts(ours)) << row.name;
        ASSERT_TRUE(Tovo::Test::RunConvert(QStringList{input} + row.convert + QStringList{theirs}));
        const QImage a = DecodeWithTool(ours), b = DecodeWithTool(theirs);
        // A decoding that failed must end the test here, before two null pictures could be
        // compared with each other.
        ASSERT_FALSE(a.isNull());
        ASSERT_FALSE(b.isNull());
        EXPECT_EQ(LargestChannelDifference(a, b), 0) << row.name;
    }
}

TEST_F(InternalImageTest, StoredJpegDecodesWithDjpegToTheProgramsPixels)
{
    SetLimits(1920, 1080, false, false);
    InternalImage picture(nullptr);
    // Reduction is asked for, but 31 x 17 lies within the limits, so the size stays.
    ASSERT_TRUE(picture.LoadFromQImage(new QImage(RandomPicture(31, 17, 5)), L"p", L"", true, false));
    const QString path = PathOf("stored.jpg");
    ASSERT_TRUE(picture.SaveToFile(path.toStdWString()));
    const QImage djpeg = DecodeWithTool(path);
    ASSERT_FALSE(djpeg.isNull());
    // JPEG decoders may round differently, so one step per channel is allowed, where the PNG
    // comparison above demands none.
    EXPECT_LE(LargestChannelDifference(djpeg, picture.GetImage()->convertToFormat(QImage::Format_RGB32)), 1);
}

TEST_F(InternalImageTest, EditsAndNewTextsAreUndoneAndRedone)
{
    SetLimits(1920, 1080, false, false);
    History::HistoryManager& history = *History::HistoryManager::GetInstance();
    InternalImage picture(nullptr);
    ASSERT_TRUE(picture.LoadFromQImage(new QImage(RandomPicture(5, 3, 6)), L"old", L"desc", false, false));
    // A copy, because the edits below replace the stored bytes.
    const std::vector<std::uint8_t> before = picture.GetData().bytes;

    // Setting the texts the picture already has must not record a step; the check also shows that
    // loading recorded none.
    picture.SetNameAndDescription(L"old", L"desc");
    EXPECT_FALSE(history.CanUndo());
    picture.SetNameAndDescription(L"new", L"desc");
    EXPECT_EQ(picture.GetName(), L"new");
    history.Undo();
    EXPECT_EQ(picture.GetName(), L"old");

    picture.RotateRight();
    EXPECT_EQ(picture.GetImage()->size(), QSize(3, 5));
    history.Undo();
    // Undo brings back the stored bytes themselves. Turning the picture back and encoding it again
    // would give the same size but other bytes.
    EXPECT_EQ(picture.GetData().bytes, before);
    // The decoded picture must follow the bytes; one kept from before the undo would still be 3 x
    // 5.
    EXPECT_EQ(picture.GetImage()->size(), QSize(5, 3));
    history.Redo();
    EXPECT_EQ(picture.GetImage()->size(), QSize(3, 5));
}

TEST_F(InternalImageTest, UndoOfAPictureInAStepWithOtherSceneCommandsReloadsThe3DPictures)
{
    SetLimits(1920, 1080, false, false);
    History::HistoryManager& history = *History::HistoryManager::GetInstance();
    Geometry::Geometry scene;
    auto* picture = new InternalImage(&scene);
    scene.GetInternalImages().push_back(picture);
    ASSERT_TRUE(picture->LoadFromQImage(new QImage(RandomPicture(5, 3, 6)), L"p", L"", false, false));
    // A scene command recorded before the picture's: undo ends the picture's command while the
    // other one still holds the scene's history counter.
    auto* set = new History::HistorySet;
    set->AddCommand(new History::Geometry::HistoryCommandGeometryObject(
        set, History::Geometry::HistoryCommandGeometryObject::Parameters, &scene, nullptr, nullptr));
    // The command receives the picture's present data, which is what the undo has to put back.
    set->AddCommand(new History::Images::HistoryCommandInternalImage(
        set, History::Images::HistoryCommandInternalImage::DataChanged, &scene, picture, picture->GetData()));
    history.PushSet(set);
    // Loading the picture may have set the change flags already; they are cleared so that what is
    // seen below can only come from the undo.
    scene.ResetImagesChanged();
    ASSERT_FALSE(scene.IsLateralPictureReloadPending());

    history.Undo();
    bool pictures = false, planes = false;
    scene.GetImagesChanged(pictures, planes);
    // Either state will do: the change may be reported already, or the reload may still be
    // waiting. What must not happen is that the undo leaves neither.
    EXPECT_TRUE(pictures || scene.IsLateralPictureReloadPending());
    EXPECT_TRUE(planes || scene.IsPicturePlanesReloadPending());
    // The commands point to the scene, a local that is destroyed before TearDown runs, so the
    // history has to be emptied here.
    history.ClearHistory();
}

TEST_F(InternalImageTest, PictureListFiltersByLettersForTheActiveSceneAndIgnoresCaseForAll)
{
    // The new study already has a scene at index 0, which the calls below use, so the one added
    // next gets index 1.
    Studies::Study study(true);
    auto* second = new Geometry::Geometry();
    study.AddGeometry(second);
    const auto add = [](Geometry::Geometry* scene, const wchar_t* name) {
        auto* picture = new InternalImage(scene);
        picture->SetName(name);
        scene->GetInternalImages().push_back(picture);
        return picture;
    };
    InternalImage* abc = add(study.GetGeometry(0), L"Abc");
    add(study.GetGeometry(0), L"other");
    InternalImage* xab = add(second, L"xAB");

    const std::vector<InternalImage*> all = PictureListCreator::GetInternalImageList(&study, false, L"ab");
    // Both scenes are searched in their order and case is ignored, so "ab" finds "Abc" and "xAB"
    // but not "other".
    EXPECT_EQ(all, (std::vector<InternalImage*>{abc, xab}));
    EXPECT_EQ(xab->GetModelIndex(), 1);
    // The picture is second in the result, yet its list index is 0, as is that of the first
    // scene's picture.
    EXPECT_EQ(xab->GetListIndex(), 0);
    EXPECT_EQ(abc->GetListIndex(), 0);
    // With true only the active scene, here the first, is searched, and case counts: "Abc" does
    // not contain "ab".
    EXPECT_TRUE(PictureListCreator::GetInternalImageList(&study, true, L"ab").empty());
    // An empty filter lets both pictures of the active scene through and leaves out the one in the
    // second scene.
    EXPECT_EQ(PictureListCreator::GetInternalImageList(&study, true, L"").size(), 2u);
    EXPECT_TRUE(PictureListCreator::GetInternalImageList(nullptr, false, L"").empty());
}

} // namespace
} // namespace Tovo::Images::Test
