// The Filters tab on the sample study (the whole CT series of scripts/sample_data.py), wired to the
// volume as the main window wires it: presets, the band boxes, brightness and contrast window the
// slice pixels exactly as an independent numpy windowing of the same samples
// (filter_window_reference.py), the histogram equals numpy's, each run of changes is one undo step,
// and "Create 3D object" makes a closed mesh of the volume band in the scene's winding.
#include "tests/support/ScreenshotFolder.h"
#include "tovo/components/tabwidgets/FilterTabWidget.h"

#include "tests/components/SampleStudyFixture.h"
#include "tests/support/PythonReference.h"
#include "tests/components/SkinShots.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tovo/components/GradientWidget.h"
#include "tovo/components/Slider.h"
#include "tovo/geometry/Face.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/Vertex.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/ImageBuffer.h"
#include "tovo/layers/Layer.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

namespace Tovo::Test {
namespace {

using Components::FilterTabWidget;

QString ShotDir()
{
    return Tovo::Test::ScreenshotFolder("tests/components/FilterTab-screenshots");
}

class FilterTab : public SampleStudyFixture {
protected:
    void SetUp() override
    {
        LoadSample(Ct::Folder, false);
        if (HasFatalFailure())
            return;

        tab = std::make_unique<FilterTabWidget>(QStringLiteral("Filters"), nullptr, Qt::WindowFlags());
        // The main window's wiring: the band goes to the volume, and every change comes back.
        QObject::connect(tab.get(), &FilterTabWidget::ImageRangeChangedSignal, [this](unsigned short lo, unsigned short hi) {
            Volume().SetImageRange(lo, hi);
            Refresh();
        });
        QObject::connect(tab.get(), &FilterTabWidget::VolumeRangeChangedSignal, [this](unsigned short lo, unsigned short hi) {
            Volume().SetVolumeRange(lo, hi);
            Refresh();
        });
        tab->resize(300, 640);
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
        tab->SetStudy(nullptr, true);
        Volume().CreateHistogram(histogram);
        const Layers::LayerContainerParameters& p = Volume().GetParameters();
        tab->SetHistogram(histogram, p.m_nImageRangeLow, p.m_nImageRangeHigh, Volume().GetMinValue(),
                          Volume().GetMaxValue());
        Refresh();
    }

    void TearDown() override
    {
        tab.reset();
        History::HistoryManager::GetInstance()->ClearHistory();
        study.reset();
    }

    Layers::LayerContainer& Volume() { return study->GetLayerContainer(); }

    // What the main window does on every study notification.
    void Refresh(bool imageMode = true)
    {
        tab->SetStudy(study.get(), imageMode);
        const Layers::LayerContainerParameters& p = Volume().GetParameters();
        tab->SetRange(imageMode ? p.m_nImageRangeLow : p.m_nVolumeRangeLow,
                      imageMode ? p.m_nImageRangeHigh : p.m_nVolumeRangeHigh, Volume().GetMinValue(),
                      Volume().GetMaxValue());
    }

    std::pair<int, int> ImageBand()
    {
        const Layers::LayerContainerParameters& p = Volume().GetParameters();
        return {p.m_nImageRangeLow, p.m_nImageRangeHigh};
    }

    // The samples of the middle layer, written for the reference script.
    QString LayerFile()
    {
        const Layers::Layer* layer = Volume().GetLayer(Volume().GetLayerCount() / 2);
        const QString path = files.filePath("layer.raw");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(layer->GetData()),
                   static_cast<qint64>(layer->GetSampleCount() * sizeof(std::uint16_t)));
        return path;
    }

    // The slice picture of the middle layer under the volume's display window must equal numpy's
    // windowing of the same samples with the shown window.
    void ExpectSliceWindowedAs(int shownLow, int shownHigh, const char* what)
    {
        const Layers::Layer* layer = Volume().GetLayer(Volume().GetLayerCount() / 2);
        Images::ImageBuffer picture;
        const auto [lo, hi] = ImageBand();
        ASSERT_TRUE(picture.CreateFromLayerWindow(*layer, static_cast<std::uint16_t>(lo),
                                                  static_cast<std::uint16_t>(hi), nullptr, Math::Color()));
        const QString out = files.filePath("expected.raw");
        RunPythonReference(QStringLiteral(VELISTRA_SOURCE_DIR "/tests/components/filter_window_reference.py"),
                           {QJsonObject{{"kind", "window"},
                                        {"samples", LayerFile()},
                                        {"shown", QJsonArray{shownLow, shownHigh}},
                                        {"out", out}}});
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray expected = file.readAll();
        ASSERT_EQ(static_cast<std::size_t>(expected.size()), layer->GetSampleCount());
        int wrong = 0;
        for (std::size_t i = 0; i < layer->GetSampleCount(); ++i)
            wrong += picture.GetData()[4 * i] != static_cast<std::uint8_t>(expected[static_cast<int>(i)]);
        EXPECT_EQ(wrong, 0) << what;
    }

    // The band numpy computes for a slider value from the volume's band and bounds.
    std::pair<int, int> ReferenceBand(const char* slider, int value)
    {
        const auto [lo, hi] = ImageBand();
        const QJsonArray answers = RunPythonReference(
            QStringLiteral(VELISTRA_SOURCE_DIR "/tests/components/filter_window_reference.py"),
            {QJsonObject{{"kind", "band"},
                         {"samples", QString()},
                         {"min", Volume().GetMinValue()},
                         {"max", Volume().GetMaxValue()},
                         {"band", QJsonArray{lo, hi}},
                         {QString::fromLatin1(slider), value}}});
        const QJsonArray band = answers.at(0).toObject().value("band").toArray();
        return {band.at(0).toInt(), band.at(1).toInt()};
    }

    void Shot(const QString& name)
    {
        SaveInBothSkins(tab.get(), ShotDir(), name);
    }

    QTemporaryDir files;
    std::vector<int> histogram;
    std::unique_ptr<FilterTabWidget> tab;
};

TEST_F(FilterTab, PresetsAndBoxesWindowTheSlicePixelsAsNumpyDoes)
{
    auto* predefined = tab->findChild<QComboBox*>("predefined");
    auto* minimum = tab->findChild<QSpinBox*>("minimumValue");
    auto* maximum = tab->findChild<QSpinBox*>("maximumValue");
    ASSERT_TRUE(predefined->isEnabled());

    // The presets, as shown values, from the table the clinician reads in the box.
    const std::map<QString, std::pair<int, int>> presets = {
        {QStringLiteral("Soft tissue"), {-600, 700}}, {QStringLiteral("Bones"), {700, 7000}}, {QStringLiteral("Teeth"), {3000, 7000}}};
    const auto initial = ImageBand();
    for (const auto& [text, shown] : presets) {
        predefined->setCurrentIndex(predefined->findText(text));
        EXPECT_EQ(ImageBand(), std::make_pair(shown.first + 32768, shown.second + 32768)) << text.toStdString();
        EXPECT_EQ(minimum->value(), shown.first);
        EXPECT_EQ(maximum->value(), shown.second);
        EXPECT_EQ(predefined->currentText(), text);
        ExpectSliceWindowedAs(shown.first, shown.second, text.toUtf8().constData());
    }
    Shot("teeth-preset");

    // A typed band that matches no preset shows "Custom"; choosing "Custom" changes nothing.
    minimum->setValue(250);
    EXPECT_EQ(ImageBand().first, 250 + 32768);
    EXPECT_EQ(predefined->currentText(), QStringLiteral("Custom"));
    ExpectSliceWindowedAs(250, 7000, "typed minimum");
    const auto band = ImageBand();
    predefined->setCurrentIndex(0);
    EXPECT_EQ(ImageBand(), band);

    // "All" is the volume's whole value range.
    predefined->setCurrentIndex(predefined->findText(QStringLiteral("All")));
    EXPECT_EQ(ImageBand(), std::make_pair(int(Volume().GetMinValue()), int(Volume().GetMaxValue())));

    // The run of window changes is one undo step, which brings the first window back.
    EXPECT_EQ(UndoSteps(), 1);
    History::HistoryManager::GetInstance()->Undo();
    Refresh();
    EXPECT_EQ(ImageBand(), initial);
    EXPECT_EQ(minimum->value(), initial.first - 32768);
}

TEST_F(FilterTab, BrightnessAndContrastMoveTheBandAsNumpyComputesIt)
{
    auto* predefined = tab->findChild<QComboBox*>("predefined");
    predefined->setCurrentIndex(predefined->findText(QStringLiteral("Bones")));
    auto* brightness = tab->findChild<Components::Slider*>("brightness");
    auto* contrast = tab->findChild<Components::Slider*>("contrast");
    EXPECT_EQ(UndoSteps(), 1);
    // The Adjustments group starts collapsed; a click on it shows the two sliders.
    QGroupBox* adjustments = nullptr;
    for (QGroupBox* group : tab->findChildren<QGroupBox*>())
        if (group->title() == QStringLiteral("Adjustments"))
            adjustments = group;
    ASSERT_NE(adjustments, nullptr);
    tab->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
    // The pointer over the title makes the group clickable (a hand cursor).
    const QPoint title(20, 6);
    QTest::mouseMove(adjustments, title);
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return adjustments->cursor().shape() == Qt::PointingHandCursor; }));
    QTest::mouseClick(adjustments, Qt::LeftButton, {}, title);
    ASSERT_TRUE(brightness->isVisible());
    ASSERT_TRUE(contrast->isVisible());
    // The group grows to hold the sliders below its title.
    QCoreApplication::processEvents();
    EXPECT_GE(brightness->mapTo(adjustments, QPoint(0, 0)).y(), 12);
    EXPECT_LE(contrast->mapTo(adjustments, QPoint(0, contrast->height())).y(), adjustments->height());

    for (int value : {30, 70}) {
        const auto expected = ReferenceBand("brightness", value);
        brightness->setValue(value);
        Refresh();
        EXPECT_EQ(ImageBand(), expected) << value;
        EXPECT_EQ(ImageBand().second - ImageBand().first, 7000 - 700);
        ExpectSliceWindowedAs(expected.first - 32768, expected.second - 32768, "brightness");
    }
    const auto expected = ReferenceBand("contrast", 60);
    contrast->setValue(60);
    Refresh();
    EXPECT_EQ(ImageBand(), expected);
    ExpectSliceWindowedAs(expected.first - 32768, expected.second - 32768, "contrast");
    Shot("adjusted");
    // The whole run of window changes stays one undo step.
    EXPECT_EQ(UndoSteps(), 1);
    // A click on its title collapses the group again (the setting is kept for the next tab).
    QTest::mouseMove(adjustments, title + QPoint(1, 0));
    ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return adjustments->cursor().shape() == Qt::PointingHandCursor; }));
    QTest::mouseClick(adjustments, Qt::LeftButton, {}, title);
    EXPECT_FALSE(brightness->isVisible());
}

TEST_F(FilterTab, TheHistogramCountsEverySampleAsNumpyDoes)
{
    const QString path = files.filePath("volume.raw");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (std::uint32_t i = 0; i < Volume().GetLayerCount(); ++i) {
        const Layers::Layer* layer = Volume().GetLayer(i);
        file.write(reinterpret_cast<const char*>(layer->GetData()),
                   static_cast<qint64>(layer->GetSampleCount() * sizeof(std::uint16_t)));
    }
    file.close();
    const QJsonArray answers =
        RunPythonReference(QStringLiteral(VELISTRA_SOURCE_DIR "/tests/components/filter_window_reference.py"),
                           {QJsonObject{{"kind", "histogram"}, {"samples", path}, {"bins", int(histogram.size())}}});
    const QJsonArray counts = answers.at(0).toObject().value("counts").toArray();
    ASSERT_EQ(counts.size(), static_cast<int>(histogram.size()));
    int wrong = 0;
    for (int i = 0; i < counts.size(); ++i)
        wrong += counts.at(i).toInt() != histogram[static_cast<std::size_t>(i)];
    EXPECT_EQ(wrong, 0);
}

TEST_F(FilterTab, CreateMakesAClosedMeshOfTheVolumeBandInTheScenesWinding)
{
    Geometry::Geometry* scene = study->GetActiveGeometry();
    ASSERT_NE(scene, nullptr);
    // In image mode there is nothing to create; a focused 3D view makes it volume mode.
    EXPECT_FALSE(tab->findChild<QPushButton*>("create")->isEnabled());
    Refresh(false);
    ASSERT_TRUE(tab->findChild<QPushButton*>("create")->isEnabled());
    auto* predefined = tab->findChild<QComboBox*>("predefined");
    predefined->setCurrentIndex(predefined->findText(QStringLiteral("Bones")));
    EXPECT_EQ(Volume().GetParameters().m_nVolumeRangeLow, 700 + 32768);
    const std::size_t objects = scene->GetObjects().size();
    QTest::mouseClick(tab->findChild<QPushButton*>("create"), Qt::LeftButton);
    ASSERT_EQ(scene->GetObjects().size(), objects + 1);
    const Geometry::GeometryObject* mesh = scene->GetObjects().back();
    // The object is named after the band in shown values.
    EXPECT_TRUE(QString::fromStdWString(mesh->GetName()).endsWith(QStringLiteral("700 7000")));
    ASSERT_GT(mesh->GetFaceCount(), 100);

    // Closed: every directed edge has its reverse exactly once.
    std::map<std::pair<int, int>, int> edges;
    double volume = 0.0;
    for (int f = 0; f < mesh->GetFaceCount(); ++f) {
        const int* c = mesh->GetFaces()[f].corners;
        for (int e = 0; e < 3; ++e)
            ++edges[{c[e], c[(e + 1) % 3]}];
        const Math::Point& a = mesh->GetVertices()[c[0]].position;
        const Math::Point& b = mesh->GetVertices()[c[1]].position;
        const Math::Point& d = mesh->GetVertices()[c[2]].position;
        volume += (double(a.x) * (double(b.y) * d.z - double(b.z) * d.y) -
                   double(a.y) * (double(b.x) * d.z - double(b.z) * d.x) +
                   double(a.z) * (double(b.x) * d.y - double(b.y) * d.x)) / 6.0;
    }
    int open = 0;
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        open += count != 1 || reverse == edges.end() || reverse->second != 1;
    }
    EXPECT_EQ(open, 0);
    // Scene winding: inward normals, a negative signed volume.
    EXPECT_LT(volume, 0.0);
}

} // namespace
} // namespace Tovo::Test
