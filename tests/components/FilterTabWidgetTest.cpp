// The Filters tab on the sample study (the whole CT series of scripts/sample_data.py), wired to the
// volume as the main window wires it: presets, the band boxes, brightness and contrast window the
// slice pixels exactly as an independent numpy windowing of the same samples
// (filter_window_reference.py), the histogram equals numpy's, each run of changes is one undo step,
// "Create 3D object" makes a closed mesh of the volume band in the scene's winding, and the mask
// group makes, paints, names, colours and removes mask sets, each one undo step.
#include "tests/support/ScreenshotFolder.h"
#include "tovo/components/tabwidgets/FilterTabWidget.h"

#include "tests/components/ModalAnswers.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/support/CountingStudyObserver.h"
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
#include "tovo/layers/LayerMask.h"
#include "tovo/layers/LayerMaskContainer.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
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

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace Tovo::Test {
namespace {

using Components::FilterTabWidget;

/// Does on every study-changed notification what the main window does: refresh the tab.
class RefreshRelay : public CountingStudyObserver {
public:
    void StudyChanged() override
    {
        if (onChange)
            onChange();
    }

    std::function<void()> onChange;
};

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

    // The mask group's button of the action with this text.
    QToolButton* MaskButton(const QString& text)
    {
        for (QToolButton* button : tab->findChildren<QToolButton*>())
            if (button->defaultAction() && button->defaultAction()->text() == text)
                return button;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    void ClickMaskButton(const QString& text)
    {
        QToolButton* button = MaskButton(text);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << text.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QStringList MaskRows()
    {
        auto* list = tab->findChild<QListWidget*>("maskList");
        QStringList rows;
        for (int row = 0; row < list->count(); ++row)
            rows << list->item(row)->text();
        return rows;
    }

    // Right-clicks the row of the mask list as the platform does (a context menu event on the
    // viewport) and chooses the entry with this text; returns the entries of the menu that
    // opened, empty when none did.
    QStringList ChooseFromRowMenu(int row, const QString& entry)
    {
        auto* list = tab->findChild<QListWidget*>("maskList");
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QStringList entries;
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !entries.isEmpty())
                return;
            for (QAction* action : menu->actions()) {
                entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
                if (action->text() == entry)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        chooser.start(5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        return entries;
    }

    // Pixels of the mask list's row, as the screen shows them, within 40 of the colour in every
    // channel.
    int RowPixelsOfColour(int row, const QColor& colour)
    {
        auto* list = tab->findChild<QListWidget*>("maskList");
        const QRect rect = list->visualItemRect(list->item(row));
        const QPoint origin = list->viewport()->mapTo(tab.get(), rect.topLeft());
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(tab->winId(), origin.x(), origin.y(), rect.width(), rect.height())
                                 .toImage();
        int count = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor pixel = shown.pixelColor(x, y);
                count += std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40 &&
                         std::abs(pixel.blue() - colour.blue()) < 40;
            }
        return count;
    }

    // The bits of the active mask set on the middle layer must be set exactly where numpy finds
    // the sample inside the shown window.
    void ExpectActiveMaskIsTheBand(int shownLow, int shownHigh)
    {
        Layers::LayerMaskContainer* mask = Volume().GetActiveMask();
        ASSERT_NE(mask, nullptr);
        const Layers::Layer* layer = Volume().GetLayer(Volume().GetLayerCount() / 2);
        const QString out = files.filePath("inside.raw");
        const QJsonArray answers = RunPythonReference(
            QStringLiteral(VELISTRA_SOURCE_DIR "/tests/components/filter_window_reference.py"),
            {QJsonObject{{"kind", "mask"}, {"samples", LayerFile()}, {"shown", QJsonArray{shownLow, shownHigh}}, {"out", out}}});
        ASSERT_GT(answers.at(0).toObject().value("inside").toInt(), 0) << "the band holds voxels of the layer";
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray inside = file.readAll();
        ASSERT_TRUE(mask->HasLayerMask(layer));
        const Layers::LayerMask* bits = mask->GetLayerMask(layer);
        int wrong = 0;
        for (std::uint32_t y = 0; y < layer->GetHeight(); ++y)
            for (std::uint32_t x = 0; x < layer->GetWidth(); ++x)
                wrong += bits->GetBit(x, y) != (inside[static_cast<int>(y * layer->GetWidth() + x)] == 1);
        EXPECT_EQ(wrong, 0);
    }

    void Undo()
    {
        History::HistoryManager::GetInstance()->Undo();
        Refresh();
    }

    void Redo()
    {
        History::HistoryManager::GetInstance()->Redo();
        Refresh();
    }

    QTemporaryDir files;
    std::vector<int> histogram;
    std::unique_ptr<FilterTabWidget> tab;
    RefreshRelay relay;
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


TEST_F(FilterTab, MaskGroupMakesNamesColoursAndRemovesMasksEachOneUndoStep)
{
    relay.onChange = [this] { Refresh(); };
    study->AddObserver(&relay);
    tab->resize(320, 960);
    auto* list = tab->findChild<QListWidget*>("maskList");
    auto* brush = tab->findChild<QComboBox*>("brushSize");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(MaskRows(), QStringList{"No mask"});
    EXPECT_FALSE(MaskButton("Remove mask")->isEnabled()) << "nothing to remove yet";
    EXPECT_TRUE(ChooseFromRowMenu(0, "Remove mask").isEmpty()) << "no menu without a mask set";

    // "Create mask" keeps the voxels of the image window: the bone preset.
    auto* predefined = tab->findChild<QComboBox*>("predefined");
    predefined->setCurrentIndex(predefined->findText(QStringLiteral("Bones")));
    History::HistoryManager::GetInstance()->ClearHistory();
    ClickMaskButton("Create mask");
    ASSERT_EQ(Volume().GetMaskSets().size(), 1u);
    EXPECT_EQ(Volume().GetParameters().m_nActiveMask, 0);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    ExpectActiveMaskIsTheBand(700, 7000);
    EXPECT_EQ(UndoSteps(), 1);
    Undo();
    EXPECT_TRUE(Volume().GetMaskSets().empty());
    EXPECT_EQ(MaskRows(), QStringList{"No mask"});
    Redo();
    ASSERT_EQ(Volume().GetMaskSets().size(), 1u);
    EXPECT_EQ(list->currentRow(), 1);

    // An empty set joins the list without becoming active; a click on its row makes it active,
    // a click on "No mask" none, and undo goes back one row at a time.
    ClickMaskButton("Create empty mask");
    ASSERT_EQ(Volume().GetMaskSets().size(), 2u);
    EXPECT_TRUE(Volume().GetMaskSets()[1]->GetMasks().empty());
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(Volume().GetParameters().m_nActiveMask, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(Volume().GetParameters().m_nActiveMask, -1);
    EXPECT_FALSE(MaskButton("Change mask name")->isEnabled());
    Undo();
    EXPECT_EQ(Volume().GetParameters().m_nActiveMask, 1);
    EXPECT_EQ(list->currentRow(), 2);
    Undo();
    EXPECT_EQ(list->currentRow(), 1);
    Undo();
    EXPECT_EQ(Volume().GetMaskSets().size(), 1u);

    // The brush box sets the painting diameter, one undo step; the box follows the undo.
    brush->setCurrentIndex(brush->findText("10"));
    EXPECT_FLOAT_EQ(Volume().GetParameters().m_fMaskBrushSize, 10.0f);
    brush->setCurrentIndex(0);
    EXPECT_FLOAT_EQ(Volume().GetParameters().m_fMaskBrushSize, 0.25f);
    Undo();
    EXPECT_FLOAT_EQ(Volume().GetParameters().m_fMaskBrushSize, 10.0f);
    EXPECT_EQ(brush->currentText(), QStringLiteral("10"));

    // The two painting modes exclude each other, and a second click switches the mode off.
    ClickMaskButton("Add mask point");
    EXPECT_EQ(Volume().GetMaskEditMode(), 1);
    EXPECT_TRUE(MaskButton("Add mask point")->isChecked());
    ClickMaskButton("Remove mask point");
    EXPECT_EQ(Volume().GetMaskEditMode(), 2);
    EXPECT_FALSE(MaskButton("Add mask point")->isChecked());
    EXPECT_TRUE(MaskButton("Remove mask point")->isChecked());
    ClickMaskButton("Remove mask point");
    EXPECT_EQ(Volume().GetMaskEditMode(), 0);
    EXPECT_FALSE(MaskButton("Remove mask point")->isChecked());

    // The row's menu renames the set, pre-filled with its name.
    const QString oldName = MaskRows().at(1);
    QString offered;
    {
        ModalAnswers answers({[&offered](QWidget* window) {
            auto* dialog = qobject_cast<QInputDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            offered = dialog->textValue();
            EXPECT_EQ(dialog->labelText(), QStringLiteral("New name:"));
            dialog->setTextValue(QStringLiteral("Mandibular canal"));
            dialog->accept();
        }});
        EXPECT_EQ(ChooseFromRowMenu(1, "Change mask name"),
                  QStringList({"Change mask name", "Change mask color", "-", "Remove mask"}));
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
        EXPECT_EQ(answers.Titles(), QStringList{"Change mask name"});
    }
    EXPECT_EQ(offered, oldName);
    EXPECT_EQ(Volume().GetActiveMask()->GetName(), L"Mandibular canal");
    EXPECT_EQ(MaskRows().at(1), QStringLiteral("Mandibular canal"));
    Undo();
    EXPECT_EQ(MaskRows().at(1), oldName);

    // The colour button recolours the set; the row's swatch on screen takes the colour.
    const QColor green(20, 190, 70);
    {
        ModalAnswers answers({PickColour(green)});
        ClickMaskButton("Change mask color");
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
    }
    const Math::Color& colour = Volume().GetActiveMask()->GetColor();
    EXPECT_NEAR(colour.r, 20 / 255.0, 1e-3);
    EXPECT_NEAR(colour.g, 190 / 255.0, 1e-3);
    EXPECT_NEAR(colour.b, 70 / 255.0, 1e-3);
    EXPECT_FLOAT_EQ(colour.a, 1.0f);
    EXPECT_TRUE(WaitUntil([&] { return RowPixelsOfColour(1, green) >= 100; })) << "the swatch shows the colour";
    Shot("mask-coloured");
    Undo();
    EXPECT_TRUE(WaitUntil([&] { return RowPixelsOfColour(1, green) == 0; })) << "undo brings the old colour back";

    // The menu's "Remove mask" takes the set out; undo puts it back, active again.
    ChooseFromRowMenu(1, "Remove mask");
    EXPECT_TRUE(Volume().GetMaskSets().empty());
    EXPECT_EQ(MaskRows(), QStringList{"No mask"});
    Undo();
    ASSERT_EQ(Volume().GetMaskSets().size(), 1u);
    EXPECT_EQ(list->currentRow(), 1);
    ExpectActiveMaskIsTheBand(700, 7000);
}

} // namespace
} // namespace Tovo::Test
