// What the study derives: projection pictures against a numpy projection of the same volume, the
// cephalometry pictures a load ensures, the note-cell texts, the implant cross-section frame and
// the model-analysis XML export with its save-file choice.
#include "StudyTestSupport.h"

#include "tests/support/TestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerFilterMIPAverage.h"
#include "tovo/layers/LayerFilterMIPMax.h"
#include "tovo/notes/RegionNote.h"

#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <memory>

namespace Tovo::Studies::Test {
namespace {

// Three different sizes make swapped axes visible in the picture's width and height. The constant
// Layers does not hide the namespace of that name, because a name before :: is looked up among
// namespaces and types only.
constexpr std::uint32_t Columns = 7, Rows = 6, Layers = 5;

// MakeVolume must run before Expected: it writes the raw file and stores the path that Expected
// hands to the script.
class StudyDerivedTest : public StudyFileFixture {
protected:
    // A volume of pseudo-random samples written beside the test for the numpy reader.
    void MakeVolume(Study& study, float rowSize, float layerSize)
    {
        Layers::LayerContainer& volume = study.GetLayerContainer();
        // Only the row and layer sizes vary between tests. The column size stays at 0.5, as the
        // projection runs along the columns and they do not appear in the picture.
        volume.SetVoxelSizes(0.5f, rowSize, layerSize);
        QByteArray raw;
        // The fixed seed gives the same samples in each run and in each volume, so a failure can
        // be repeated.
        std::uint32_t state = 12345u;
        for (std::uint32_t l = 0; l < Layers; ++l) {
            Layers::Layer* layer = volume.AddLayer();
            ASSERT_TRUE(layer->Allocate(Columns, Rows, 16));
            for (std::size_t i = 0; i < layer->GetSampleCount(); ++i) {
                // The multiplication overflows on purpose: unsigned arithmetic wraps at 32 bits by
                // definition, so the sequence is the same on each platform.
                state = state * 1103515245u + 12345u;
                // The upper 16 bits are reduced to 0 to 2999 and raised by 500, so samples run
                // from 500 to 3499 and fit the 16-bit cast. The first state is 3554416254; its
                // upper half is 54236, which leaves 236 and gives the sample 736.
                const auto value = static_cast<std::uint16_t>(500 + (state >> 16) % 3000);
                layer->GetData()[i] = value;
                // The low byte goes first whatever the machine's own byte order. The sample 736 is
                // 0x02E0 and is written as E0 02.
                raw.append(static_cast<char>(value & 0xFF)).append(static_cast<char>(value >> 8));
            }
            layer->UpdateMinMax();
        }
        // The file has no header, so the script can learn the dimensions only from its arguments.
        volumePath = WriteFile("volume.raw", raw);
    }

    // The numpy projection's grey values, row by row.
    QJsonObject Expected(const char* kind) const
    {
        QByteArray out;
        const QString script = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/studies/projection_picture.py");
        // The dimensions are passed but not the voxel sizes, so the script's result fits the
        // study's picture pixel by pixel only where one voxel makes one pixel. If the program
        // fails, the output does not parse, the object is empty and its width reads as 0, which
        // the caller's size check catches.
        EXPECT_EQ(Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                                         {script, QString::fromStdWString(volumePath), QString::number(Columns),
                                          QString::number(Rows), QString::number(Layers), kind},
                                         &out),
                  0);
        return QJsonDocument::fromJson(out).object();
    }

    // Set by MakeVolume to the raw file of the volume it made last.
    std::wstring volumePath;
};

// The picture is checked against an independent projection of the same samples, for the mean and
// for the maximum along the columns. The second part checks the scale and the third the study
// without a volume.
TEST_F(StudyDerivedTest, ProjectionPicturesMatchANumpyProjectionAtFourPixelsPerMillimetre)
{
    Study study(true);
    MakeVolume(study, 0.25f, 0.25f); // 4 px per mm of 0.25 mm pixels: one picture pixel each
    for (const char* kind : {"average", "maximum"}) {
        SCOPED_TRACE(kind);
        Layers::LayerFilterMIPAverage average;
        Layers::LayerFilterMIPMax maximum;
        // The conversion to std::string compares the text. Comparing the two char pointers would
        // only compare addresses.
        const bool isAverage = std::string(kind) == "average";
        // The two filters are different classes, so one branch is cast to their common base to
        // give the conditional expression a single type. The returned picture belongs to the
        // caller.
        std::unique_ptr<Images::InternalImage> picture(
            study.CreateProjectionPicture(isAverage ? static_cast<Layers::LayerFilterMIP&>(average) : maximum));
        ASSERT_TRUE(picture);
        // The id -1 marks a picture that has not been numbered yet.
        EXPECT_EQ(picture->GetId(), -1);
        EXPECT_EQ(picture->GetName(), L"Generated");
        EXPECT_EQ(picture->GetDescription(), L"Generated cephalometry picture");
        EXPECT_TRUE(picture->IsCalibrated());
        const QImage* image = picture->GetImage();
        ASSERT_TRUE(image);
        const QJsonObject expected = Expected(kind);
        // The sizes are fatal because the grey values are a flat list, indexed by y times the
        // width plus x. With a different width each row after the first would be read from the
        // wrong place.
        ASSERT_EQ(image->width(), expected["width"].toInt());
        ASSERT_EQ(image->height(), expected["height"].toInt());
        const QJsonArray grey = expected["grey"].toArray();
        for (int y = 0; y < image->height(); ++y) {
            for (int x = 0; x < image->width(); ++x) {
                // Red, green and blue are each compared with the same value, so a tinted picture
                // fails as well as one of the wrong brightness.
                const QRgb pixel = image->pixel(x, y);
                const int want = grey[y * image->width() + x].toInt();
                // The stored picture is a JPEG of quality 100: within one grey level.
                EXPECT_LE(std::abs(qRed(pixel) - want), 1) << x << "," << y;
                EXPECT_LE(std::abs(qGreen(pixel) - want), 1) << x << "," << y;
                EXPECT_LE(std::abs(qBlue(pixel) - want), 1) << x << "," << y;
            }
        }
    }

    // Larger pixels give proportionally more picture pixels: 4 x 6 rows x 0.5 mm, 4 x 5 x 0.75.
    Study coarse(true);
    MakeVolume(coarse, 0.5f, 0.75f);
    Layers::LayerFilterMIPMax maximum;
    std::unique_ptr<Images::InternalImage> picture(coarse.CreateProjectionPicture(maximum));
    ASSERT_TRUE(picture && picture->GetImage());
    // The width comes from the 6 rows and the height from the 5 layers. The 7 columns are the
    // direction that is projected away.
    EXPECT_EQ(picture->GetImage()->width(), 12);
    EXPECT_EQ(picture->GetImage()->height(), 15);

    // No volume, no picture.
    Study empty(true);
    // This study does have a scene, so the null result is due to the missing layers alone.
    EXPECT_EQ(empty.CreateProjectionPicture(maximum), nullptr);
}

// The first call makes one average and one maximum picture. The later calls show the two
// conditions that make it do nothing.
TEST_F(StudyDerivedTest, CephalometryPicturesAreMirroredAndMadeOnlyWithoutACalibratedPicture)
{
    Study study(true);
    MakeVolume(study, 0.25f, 0.25f);
    Geometry::Geometry& scene = *study.GetActiveGeometry();
    study.EnsureCephalometryPictures();
    ASSERT_EQ(scene.GetInternalImages().size(), 2u);
    Layers::LayerFilterMIPAverage average;
    // A picture made directly is not mirrored and serves as the reference. It is owned here, while
    // the two that the study ensured belong to the scene.
    std::unique_ptr<Images::InternalImage> plain(study.CreateProjectionPicture(average));
    ASSERT_TRUE(plain && plain->GetImage());
    const QImage* first = scene.GetInternalImages()[0]->GetImage();
    ASSERT_TRUE(first);
    // The average picture comes first, mirrored left to right.
    const int w = first->width();
    // Six rows of 0.25 mm at 4 pixels per mm give a width of 6, so pixel 0 is compared with pixel
    // 5 and pixel 1 with pixel 4. The tolerance of one grey level allows for the JPEG storage of
    // both pictures.
    for (int x = 0; x < w; ++x)
        EXPECT_LE(std::abs(qRed(first->pixel(x, 2)) - qRed(plain->GetImage()->pixel(w - 1 - x, 2))), 1) << x;
    for (Images::InternalImage* picture : scene.GetInternalImages()) {
        EXPECT_TRUE(picture->IsCalibrated());
        EXPECT_TRUE(picture->IsCephalometryPicture());
    }

    // A scene with a calibrated picture gets none; neither does a study without a volume.
    study.EnsureCephalometryPictures();
    // The two pictures made by the first call are calibrated themselves, so calling again adds
    // nothing. A load may thus ensure the pictures repeatedly without piling them up.
    EXPECT_EQ(scene.GetInternalImages().size(), 2u);
    Study empty(true);
    empty.EnsureCephalometryPictures();
    EXPECT_TRUE(empty.GetActiveGeometry()->GetInternalImages().empty());
}

// Month, day, minute and second are the same for each note, so only the year, the hour and the
// text decide the order. The caller must use distinct keys, since a second note under the same key
// would replace the first in the map.
Notes::RegionNote* AddNote(Geometry::Geometry& scene, std::uint8_t key, int year, int hour, const std::wstring& text)
{
    auto* note = new Notes::RegionNote(&scene);
    note->SetStoredDate(year, 3, 4);
    note->SetStoredTime(hour, 5, 6);
    note->SetStoredText(text);
    // The 8-bit key is widened to a number here, so key 7 gives the title T7 and not a control
    // character.
    note->SetTitle(L"T" + std::to_wstring(key));
    scene.GetRegionNotes()[key] = note;
    return note;
}

TEST_F(StudyDerivedTest, NoteCellsShowTheEarliestLatestOrKeyedNote)
{
    Study study(true);
    Geometry::Geometry& scene = *study.GetGeometry(0);
    // Zero is also the answer when there are no notes, so the index alone does not tell whether a
    // note exists. The text lookup returns an empty string in that case.
    EXPECT_EQ(study.GetEarliestRegionNoteIndex(), 0);
    EXPECT_EQ(study.GetRegionNoteText(254, -1), L"");

    // List order is key order: 3, 7, 9, 12.
    AddNote(scene, 3, 2021, 10, L"latest");
    // Same date and time: the 30-character cut decides. Cut, "aaa...a..." sorts before
    // "aaa...a...\nZ"; uncut, "aaa...ab" would sort after it.
    AddNote(scene, 7, 2019, 8, std::wstring(30, L'a') + L"b");
    AddNote(scene, 9, 2019, 8, std::wstring(30, L'a') + L"\nZ");
    AddNote(scene, 12, 2020, 23, L"middle");
    // The results are positions in key order and not keys: 1 stands for the note with key 7 and 0
    // for the one with key 3.
    EXPECT_EQ(study.GetEarliestRegionNoteIndex(), 1);
    EXPECT_EQ(study.GetLatestRegionNoteIndex(), 0);

    struct Row {
        std::uint8_t key;
        int sceneIndex;
        std::wstring expected;
    };
    // Key 255 asks for the earliest note and 254 for the latest. Other keys name a note, sought in
    // the given scene or, with -1, without naming one. The latest note is found even with scene
    // index 5, although there is one scene, while key 12 in scene 1 gives nothing. Dates have no
    // leading zeros, and the text is shown whole, including the 31st character that the ordering
    // cuts off.
    const Row rows[] = {
        {255, -1, L"2019.3.4\n\nT7\n\n" + std::wstring(30, L'a') + L"b"},
        {254, 5, L"2021.3.4\n\nT3\n\nlatest"},
        {12, -1, L"2020.3.4\n\nT12\n\nmiddle"},
        {12, 0, L"2020.3.4\n\nT12\n\nmiddle"},
        {12, 1, L""},
        {4, -1, L""},
    };
    // The key is printed as an int because an 8-bit value would appear as a character in the
    // failure message.
    for (const Row& row : rows)
        EXPECT_EQ(study.GetRegionNoteText(row.key, row.sceneIndex), row.expected) << int(row.key);
}

TEST_F(StudyDerivedTest, ImplantSliceFrameFollowsTheImplantAndTheSectionRotation)
{
    Study study(true);
    Geometry::Geometry& scene = *study.GetActiveGeometry();
    Math::Point centre, first, second;
    float height = -1.0f;
    // Without an implant there is nothing to take a frame from, so the call reports false whatever
    // the section mode.
    EXPECT_FALSE(study.GetImplantSliceFrame(centre, first, second, height));

    Implants::ImplantSettings entry;
    entry.GetLayer(0)->SetHeights({10.0});
    entry.GetLayer(0)->SetRadii({2.0, 2.0});
    Math::Matrix placement;
    placement.Translate(5, 6, 7);
    ASSERT_TRUE(scene.CreateImplant(&entry, placement));

    // Points lowered by half the 10 mm body and moved by (5, 6, 7): the scene shares the
    // volume's millimetres.
    struct Row {
        int mode, rotation;
        Math::Point centre, first, second;
    };
    // The second and third points lie 1 mm from the centre, one along the implant axis and one
    // across it, so subtracting the centre gives a direction. In the first row these are (0, 0, 1)
    // and (-1, 0, 0). The centre's z is 7 - 10 / 2 = 2 and does not change with mode or rotation.
    const Row rows[] = {
        {1, 90, {5, 6, 2}, {5, 6, 3}, {4, 6, 2}},
        {0, 90, {5, 6, 2}, {5, 6, 1}, {6, 6, 2}},
        {2, 0, {5, 6, 2}, {5, 6, 1}, {5, 5, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        // Only the parameters change between rows while the implant stays, so the frame has to be
        // worked out afresh on each call.
        study.GetLayerContainer().GetParameters().m_nSlicesMode = row.mode;
        study.GetLayerContainer().GetParameters().m_nSlicesRotation = row.rotation;
        ASSERT_TRUE(study.GetImplantSliceFrame(centre, first, second, height));
        EXPECT_FLOAT_EQ(height, 10.0f);
        // The pairs hold copies of the points, which lets one loop check the centre and both
        // direction points.
        for (const auto& [actual, expected] : {std::pair{centre, row.centre}, {first, row.first}, {second, row.second}}) {
            EXPECT_NEAR(actual.x, expected.x, 1e-3);
            EXPECT_NEAR(actual.y, expected.y, 1e-3);
            EXPECT_NEAR(actual.z, expected.z, 1e-3);
        }
    }
}

TEST_F(StudyDerivedTest, ModelAnalysisXmlGoesWhereTheUserChoosesAndNowhereOnCancel)
{
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    // The settings are shared by the whole process. Both the path choice and the path are saved
    // here and put back at the end, so that later tests do not inherit a temporary folder.
    const ApplicationSettings::Settings::PathChoice savedChoice = settings.OpenPath;
    const std::wstring savedOpenPath = settings.GetOpenPath();
    settings.OpenPath.Enabled = false;
    const QDir folder(m_Folder.path());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("proposed")) && folder.mkpath(QStringLiteral("chosen")));
    // Two folders are used so that the proposed place and the chosen one can be told apart when
    // the open path is read back.
    settings.SetOpenPath(folder.filePath(QStringLiteral("proposed")).toStdWString());

    // Records how often the file question was put and the arguments of the last time.
    struct Asked {
        int times = 0;
        QString title, filter;
        std::wstring proposed;
    } asked;
    const auto chooser = [&asked](const std::wstring& answer) {
        return [&asked, answer](const QString& title, const QString& filter, const std::wstring& proposed) {
            ++asked.times;
            asked.title = title;
            asked.filter = filter;
            asked.proposed = proposed;
            return answer;
        };
    };

    // Without a scene nothing is asked.
    Study empty(false);
    EXPECT_FALSE(empty.ExportModelAnalysisXml(chooser(L"x.xml"), nullptr));
    EXPECT_EQ(asked.times, 0);

    Study study(true);
    // The study's file name is what the proposed name is built from. Only the last extension is
    // replaced, so .case stays, and the folder is the open folder, not the one the study lies in.
    study.SetStudyToLoad(PathOf("cases/Smith.case.kpx"), nullptr);
    Geometry::Geometry& scene = *study.GetActiveGeometry();

    // Cancelled: no file, the open folder kept, and the scene untouched (the export would add
    // tooth measurements).
    const std::size_t toothMeasurements = scene.GetToothMeasurements().size();
    // An empty answer means that the user cancelled. The question comes before the analysis, which
    // is why the number of tooth measurements must be unchanged afterwards.
    EXPECT_FALSE(study.ExportModelAnalysisXml(chooser(L""), nullptr));
    EXPECT_EQ(asked.times, 1);
    EXPECT_EQ(asked.title, QStringLiteral("Save XML as"));
    EXPECT_EQ(asked.filter, QStringLiteral("XML files (*.xml)"));
    EXPECT_EQ(QDir::cleanPath(QString::fromStdWString(asked.proposed)),
              folder.filePath(QStringLiteral("proposed/Smith.case.xml")));
    EXPECT_EQ(scene.GetToothMeasurements().size(), toothMeasurements);
    EXPECT_TRUE(folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::NoSort).isEmpty());

    // Chosen: the file is written there and its folder becomes the open folder.
    const QString chosen = folder.filePath(QStringLiteral("chosen/analysis.xml"));
    EXPECT_TRUE(study.ExportModelAnalysisXml(chooser(chosen.toStdWString()), nullptr));
    QFile file(chosen);
    // Fatal because the parsing below needs the content.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(file.readAll()));
    EXPECT_EQ(document.documentElement().tagName(), QStringLiteral("Measurements"));
    // The attribute holds the bare file name without its folder.
    EXPECT_EQ(document.documentElement().firstChildElement(QStringLiteral("Model")).attribute(QStringLiteral("File")),
              QStringLiteral("analysis.xml"));
    EXPECT_EQ(QDir::cleanPath(QString::fromStdWString(settings.GetOpenPath())), folder.filePath(QStringLiteral("chosen")));

    // A file that cannot be written is no success.
    const QString unwritable = folder.filePath(QStringLiteral("no-such-folder/analysis.xml"));
    // The parent folder does not exist and is not created, so opening the file fails and the
    // export reports it.
    EXPECT_FALSE(study.ExportModelAnalysisXml(chooser(unwritable.toStdWString()), nullptr));
    EXPECT_FALSE(QFile::exists(unwritable));

    settings.SetOpenPath(savedOpenPath);
    // The whole choice is put back after the path, so its Enabled flag, switched off above, ends
    // as it was found.
    settings.OpenPath = savedChoice;
}

} // namespace
} // namespace Tovo::Studies::Test
