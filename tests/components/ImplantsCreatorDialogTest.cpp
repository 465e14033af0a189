// The implant creator driven as a user would: a definition typed into its boxes is saved into the
// library through the library dialog and opens again equal, the refusals of "Save", the
// controls' rules, and the profile view's drawing checked by pixels at the segment corners.
#include "tovo/components/ImplantsCreatorDialog.h"
#include "tests/components/ModalAnswers.h"
#include "tests/support/WaitUntil.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/ImplantsCreatorRenderAreaWidget.h"
#include "tovo/components/ImplantsLibraryDialog.h"
#include "tovo/components/SpinBox.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Tovo::Test {
namespace {

using Components::DoubleSpinBox;
using Components::ImplantsCreatorDialog;
using Components::ImplantsCreatorRenderAreaWidget;

// Types text into a box or line edit as a user would and confirms it with Return.
void TypeInto(QWidget* edit, const QString& text)
{
    edit->setFocus();
    if (auto* box = qobject_cast<QAbstractSpinBox*>(edit))
        box->selectAll();
    else
        qobject_cast<QLineEdit*>(edit)->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QString Number(double value)
{
    return QString::number(value, 'f', 3);
}

// Where the pictures of the dialog go (the folder is made when missing).
QString ScreenshotPath(const QString& name)
{
    const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/ImplantsCreatorDialogTest-screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

class ImplantsCreatorDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        library = std::make_unique<Implants::ImplantsLibrary>(Folder());
        auto stored = std::make_unique<Implants::ImplantSettings>();
        stored->SetProducer(L"A");
        stored->SetLine(L"B");
        stored->SetName(L"C");
        stored->GetLayer(0)->SetHeights({10.0});
        stored->GetLayer(0)->SetRadii({2.0, 1.5});
        ASSERT_TRUE(library->AddImplant(*stored));
        stored->SetName(L"D");
        ASSERT_TRUE(library->AddImplant(*stored));
        owned = std::make_unique<ImplantsCreatorDialog>(nullptr, *library);
        creator = owned.get();
    }

    std::wstring Folder() const { return (folder.path() + QStringLiteral("/")).toStdWString(); }

    QComboBox* Layer() const { return creator->findChild<QComboBox*>(); }
    Components::SpinBox* Segments() const { return creator->findChild<Components::SpinBox*>(); }
    QDoubleSpinBox* Offset() const
    {
        for (QDoubleSpinBox* box : creator->findChildren<QDoubleSpinBox*>())
            if (!qobject_cast<DoubleSpinBox*>(box))
                return box;
        return nullptr;
    }
    ImplantsCreatorRenderAreaWidget* Profile() const { return creator->findChild<ImplantsCreatorRenderAreaWidget*>(); }
    QPushButton* Button(const QString& text) const
    {
        for (QPushButton* button : creator->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    QPushButton* Save() const { return Button(QStringLiteral("Save")); }

    // The names typed into the producer, line and name boxes.
    void TypeNames(const QString& producer, const QString& line, const QString& name)
    {
        const QList<QLineEdit*> edits = NameEdits();
        edits[0]->setText(producer);
        edits[1]->setText(line);
        edits[2]->setText(name);
    }
    QList<QLineEdit*> NameEdits() const
    {
        QList<QLineEdit*> edits;
        for (QLineEdit* edit : creator->findChildren<QLineEdit*>())
            if (!edit->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                edits << edit;
        return edits;
    }

    // Clicks "Save" and returns the text of the message box it shows (empty when none).
    QString SaveAndAnswer()
    {
        QString text;
        ModalAnswers answers({Click(QMessageBox::Ok, &text)});
        Save()->click();
        return text;
    }

    QTemporaryDir folder;
    std::unique_ptr<Implants::ImplantsLibrary> library;
    std::unique_ptr<ImplantsCreatorDialog> owned;
    // The creator the helpers drive: the test's own or the one a library dialog opened.
    ImplantsCreatorDialog* creator = nullptr;
};

TEST_F(ImplantsCreatorDialogTest, DefinitionTypedIntoTheBoxesIsSavedIntoTheLibraryAndOpensAgainEqual)
{
    Components::ImplantsLibraryDialog dialog(nullptr, false, *library);
    for (QAction* action : dialog.findChild<QToolBar*>()->actions())
        if (action->text() == QStringLiteral("Create new implant"))
            action->trigger();
    auto* opened = dialog.findChild<ImplantsCreatorDialog*>();
    ASSERT_NE(opened, nullptr);
    creator = opened;

    TypeNames(QStringLiteral("Nova"), QStringLiteral("Tapered"), QStringLiteral("NT 4.1x11.5"));
    // The body: two segments, offset 0.5; the abutment: one tilted segment above it; the insert:
    // a flat step (height 0 between different diameters) and a cylinder.
    struct LayerInput {
        int index;
        double offset;
        std::vector<double> heights;
        std::vector<double> diameters;
        double angle;
    };
    const LayerInput inputs[] = {
        {0, 0.5, {10.0, 1.5}, {4.1, 4.1, 3.2}, 0.0},
        {1, -3.25, {3.25}, {3.5, 2.8}, 15.0},
        {2, -8.0, {0.0, 4.0}, {5.5, 4.2, 4.2}, 0.0},
    };
    for (const LayerInput& in : inputs) {
        Layer()->setCurrentIndex(in.index);
        TypeInto(Segments(), QString::number(in.heights.size()));
        TypeInto(Offset(), Number(in.offset));
        // Diameters first, so that the insert's flat step is allowed when its height is typed.
        for (size_t i = 0; i < in.diameters.size(); ++i)
            TypeInto(Profile()->GetDiameterBoxes().at(i), Number(in.diameters[i]));
        for (size_t i = 0; i < in.heights.size(); ++i)
            TypeInto(Profile()->GetHeightBoxes().at(i), Number(in.heights[i]));
        if (in.index == 1)
            TypeInto(Profile()->GetAngleBox(), Number(in.angle));
    }
    {
        ModalAnswers answers({[](QWidget* window) {
            auto* colors = qobject_cast<QColorDialog*>(window);
            ASSERT_NE(colors, nullptr);
            colors->setCurrentColor(QColor(200, 120, 40));
            colors->accept();
        }});
        Button(QStringLiteral("Pick"))->click();
    }
    EXPECT_TRUE(SaveAndAnswer().isEmpty());
    ASSERT_EQ(opened->result(), QDialog::Accepted);

    // Read back from the library file by a library of its own.
    Implants::ImplantsLibrary reread(Folder());
    const int position = reread.FindImplant(L"Nova", L"Tapered", L"NT 4.1x11.5");
    ASSERT_LT(position, reread.GetCount());
    const Implants::ImplantSettings* saved = reread.GetImplant(position);
    EXPECT_EQ(qRound(saved->GetColor().r * 255.0f), 200);
    EXPECT_EQ(qRound(saved->GetColor().g * 255.0f), 120);
    EXPECT_EQ(qRound(saved->GetColor().b * 255.0f), 40);
    for (const LayerInput& in : inputs) {
        SCOPED_TRACE(in.index);
        const Implants::ImplantLayer* layer = saved->GetLayer(in.index);
        ASSERT_NE(layer, nullptr);
        EXPECT_DOUBLE_EQ(layer->GetOffset(), in.offset);
        EXPECT_EQ(layer->GetHeights(), in.heights);
        ASSERT_EQ(layer->GetRadii().size(), in.diameters.size());
        for (size_t i = 0; i < in.diameters.size(); ++i)
            EXPECT_DOUBLE_EQ(layer->GetRadii()[i], in.diameters[i] / 2);
        EXPECT_DOUBLE_EQ(layer->GetTopSegmentAngle(), in.angle);
    }

    // "Edit implant" opens a copy that shows the same values in the boxes.
    Components::ImplantsLibraryDialog editing(nullptr, false, reread);
    editing.SetManageMode(true);
    const int row = [&] {
        QAbstractItemModel* table = editing.GetImplantsView()->model();
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->index(r, Components::ImplantsLibraryDialog::ModelColumn).data().toString() == "NT 4.1x11.5")
                return r;
        return -1;
    }();
    ASSERT_GE(row, 0);
    editing.GetImplantsView()->selectionModel()->select(editing.GetImplantsView()->model()->index(row, 0),
                                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    editing.ImplantsListDoubleClicked(QModelIndex());
    auto* reopened = editing.findChild<ImplantsCreatorDialog*>();
    ASSERT_NE(reopened, nullptr);
    auto* combo = reopened->findChild<QComboBox*>();
    auto* profile = reopened->findChild<ImplantsCreatorRenderAreaWidget*>();
    for (const LayerInput& in : inputs) {
        SCOPED_TRACE(in.index);
        combo->setCurrentIndex(in.index);
        EXPECT_EQ(reopened->findChild<Components::SpinBox*>()->value(), static_cast<int>(in.heights.size()));
        ASSERT_EQ(profile->GetDiameterBoxes().size(), in.diameters.size());
        for (size_t i = 0; i < in.diameters.size(); ++i)
            EXPECT_DOUBLE_EQ(profile->GetDiameterBoxes()[i]->value(), in.diameters[i]);
        for (size_t i = 0; i < in.heights.size(); ++i)
            EXPECT_DOUBLE_EQ(profile->GetHeightBoxes()[i]->value(), in.heights[i]);
    }
    reopened->reject();
}

TEST_F(ImplantsCreatorDialogTest, SaveRefusesMissingNamesTakenNamesAndDefinitionsWithoutSegments)
{
    struct Case {
        const char* producer;
        const char* line;
        const char* name;
        int segments;
        const char* message;
    };
    const Case cases[] = {
        {"", "B", "X", 1, "Please enter the name of the producer.\n"},
        {"A", "", "X", 1, "Please enter the name of the line.\n"},
        {"A", "B", "", 1, "Please enter the name of the implant.\n"},
        {"A", "B", "D", 1,
         "Implant 'A - B - D' is already in the Implants Library!\nPlease change the name of the implant."},
        {"A", "B", "X", 0, "Implant must have at least one segment.\n"},
        {"a", "B", "D", 1, ""}, // the library compares exactly: another producer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Implants::ImplantSettings definition;
        definition.GetLayer(0)->SetSegmentCount(c.segments);
        definition.GetLayer(11)->SetSegmentCount(3); // layers beyond the library's count for nothing
        creator->SetParameters(&definition);
        creator->setResult(QDialog::Rejected);
        TypeNames(c.producer, c.line, c.name);
        EXPECT_EQ(SaveAndAnswer(), QString::fromUtf8(c.message));
        EXPECT_EQ(creator->result(), *c.message ? QDialog::Rejected : QDialog::Accepted);
        if (QString(c.message).startsWith("Implant '") || QString(c.message).startsWith("Please")) {
            EXPECT_TRUE(definition.GetName().empty()) << "nothing is written into the definition";
        }
    }
}

TEST_F(ImplantsCreatorDialogTest, EditedCopyKeepsItsNamesButCannotTakeAnotherDefinitionsName)
{
    Implants::ImplantSettings copy;
    copy.CopyFrom(*library->GetRecord(library->FindImplant(L"A", L"B", L"C")));
    creator->SetParameters(&copy);
    EXPECT_TRUE(SaveAndAnswer().isEmpty()) << "its own names are no duplicate";
    EXPECT_EQ(creator->result(), QDialog::Accepted);

    creator->setResult(QDialog::Rejected);
    NameEdits()[2]->setText(QStringLiteral("D"));
    EXPECT_EQ(SaveAndAnswer(),
              QStringLiteral("Implant 'A - B - D' is already in the Implants Library!\nPlease change the name of the implant."));
    EXPECT_EQ(copy.GetName(), L"C");
    EXPECT_EQ(creator->result(), QDialog::Rejected);
}

TEST_F(ImplantsCreatorDialogTest, ControlsFollowTheLayerAndReturnMovesTheFocus)
{
    Implants::ImplantSettings definition;
    definition.GetLayer(0)->SetMeshData({1, 2, 3});
    definition.GetLayer(1)->SetSegmentCount(3);
    definition.GetLayer(1)->SetHeights({1.0, 2.0, 3.0});
    creator->SetParameters(&definition);
    creator->show();
    creator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(creator));

    // A body from a mesh file cannot be edited; the abutment can.
    EXPECT_FALSE(Segments()->isEnabled());
    EXPECT_FALSE(Offset()->isEnabled());
    EXPECT_FALSE(Profile()->isEnabled());
    Layer()->setCurrentIndex(1);
    EXPECT_TRUE(Segments()->isEnabled());
    EXPECT_TRUE(Profile()->isEnabled());
    EXPECT_EQ(Segments()->value(), 3);
    EXPECT_EQ(Profile()->GetHeightBoxes().size(), 3u);
    EXPECT_EQ(Profile()->GetDiameterBoxes().size(), 4u);
    ASSERT_NE(Profile()->GetAngleBox(), nullptr);
    EXPECT_TRUE(Profile()->GetAngleBox()->isVisible());
    EXPECT_EQ(Profile()->GetAngleBox()->y(), Profile()->GetHeightBoxes()[0]->y());
    EXPECT_EQ(Profile()->GetTotalHeightEdit()->text(), QStringLiteral("6"));

    // Three segments down to none leaves no box at all.
    TypeInto(Segments(), QStringLiteral("0"));
    EXPECT_EQ(definition.GetLayer(1)->GetSegmentCount(), 0);
    EXPECT_TRUE(Profile()->GetHeightBoxes().empty());
    EXPECT_TRUE(Profile()->GetDiameterBoxes().empty());
    EXPECT_EQ(Profile()->GetAngleBox(), nullptr);

    // The body's offset moves the scan body along.
    definition.GetLayer(0)->SetMeshData({});
    Layer()->setCurrentIndex(0);
    TypeInto(Offset(), QStringLiteral("-1.250"));
    EXPECT_DOUBLE_EQ(definition.GetLayer(0)->GetOffset(), -1.25);
    EXPECT_DOUBLE_EQ(definition.GetLayer(11)->GetOffset(), -1.25);

    // Return in a name box moves the focus on and keeps the dialog open.
    NameEdits()[0]->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return NameEdits()[0]->hasFocus(); }));
    QTest::keyClick(NameEdits()[0], Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([&] { return !NameEdits()[0]->hasFocus(); }, 5000));
    EXPECT_TRUE(creator->isVisible());
    EXPECT_NE(creator->result(), QDialog::Accepted);
}

TEST_F(ImplantsCreatorDialogTest, ProfileBoxesShowDiametersAndRefuseDegenerateSegments)
{
    Implants::ImplantSettings definition;
    definition.GetLayer(0)->SetHeights({10.0, 2.5});
    definition.GetLayer(0)->SetRadii({1.75, 1.75, 1.5});
    definition.GetLayer(2)->SetHeights({3.0});
    definition.GetLayer(2)->SetRadii({2.0, 2.0});
    creator->SetParameters(&definition);
    creator->show();

    EXPECT_DOUBLE_EQ(Profile()->GetDiameterBoxes()[0]->value(), 3.5);
    EXPECT_EQ(Profile()->GetTotalHeightEdit()->text(), QStringLiteral("12.5"));
    TypeInto(Profile()->GetDiameterBoxes()[0], QStringLiteral("4.2"));
    EXPECT_DOUBLE_EQ(definition.GetLayer(0)->GetRadii()[0], 2.1);
    TypeInto(Profile()->GetHeightBoxes()[1], QStringLiteral("0.05"));
    EXPECT_DOUBLE_EQ(definition.GetLayer(0)->GetHeights()[1], 2.5) << "a body segment is at least 0.1 high";

    // The insert: height 0 only between different diameters.
    Layer()->setCurrentIndex(2);
    TypeInto(Profile()->GetHeightBoxes()[0], QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(definition.GetLayer(2)->GetHeights()[0], 3.0);
    TypeInto(Profile()->GetDiameterBoxes()[1], QStringLiteral("5"));
    TypeInto(Profile()->GetHeightBoxes()[0], QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(definition.GetLayer(2)->GetHeights()[0], 0.0);
    TypeInto(Profile()->GetDiameterBoxes()[1], QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(definition.GetLayer(2)->GetRadii()[1], 2.5) << "equal diameters over a flat step are refused";
}

// The colour of the profile at a pixel.
QColor Pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

TEST_F(ImplantsCreatorDialogTest, ProfileIsDrawnAtTheDefinitionsCornersWithTheHighestTopAtTheMargin)
{
    // Body at offset -10 (top 10 mm above the origin), two segments; abutment at -12 above it.
    Implants::ImplantSettings definition;
    definition.GetLayer(0)->SetOffset(-10.0);
    definition.GetLayer(0)->SetHeights({10.0, 2.5});
    definition.GetLayer(0)->SetRadii({2.0, 2.0, 1.5});
    definition.GetLayer(1)->SetOffset(-12.0);
    definition.GetLayer(1)->SetHeights({2.0});
    definition.GetLayer(1)->SetRadii({1.25, 1.5});
    creator->SetParameters(&definition);
    creator->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(creator));
    const QImage image = Profile()->grab().toImage();
    EXPECT_TRUE(creator->grab().save(ScreenshotPath(QStringLiteral("implant_creator.png"))));
    EXPECT_TRUE(image.save(ScreenshotPath(QStringLiteral("implant_creator_profile.png"))));

    // 20 pixels per millimetre about x = 580; the abutment's top (the highest) at y = 40, the
    // body's 2 mm lower at y = 80. The body is the current layer: thick red outline.
    const QColor red(Qt::red);
    const struct {
        int x, y;
    } outline[] = {
        {580 + 40, 80}, {580 - 40, 80},   // top corners
        {580 + 40, 280}, {580 - 40, 280}, // the boundary after 10 mm
        {580 + 30, 330}, {580 - 30, 330}, // bottom corners after 2.5 mm more
        {580 + 35, 305}, {580 - 35, 305}, // halfway down the tapered segment
        {580 + 15, 330},                  // the bottom edge
    };
    for (const auto& p : outline)
        EXPECT_EQ(Pixel(image, p.x, p.y), red) << p.x << "," << p.y;
    // The abutment drawn thin black: its top edge at y = 40 and its sides.
    EXPECT_EQ(Pixel(image, 580 + 20, 40), QColor(Qt::black));
    EXPECT_EQ(Pixel(image, 580 - 20, 40), QColor(Qt::black));
    // Outside the profile: the background.
    const QColor background = Pixel(image, 700, 200);
    EXPECT_NE(background, red);
    EXPECT_EQ(Pixel(image, 580 + 45, 200), background);
    EXPECT_EQ(Pixel(image, 580 + 40, 340), background);

    // Without the other layers the abutment is gone; with the abutment current it is red.
    creator->findChild<QCheckBox*>()->setChecked(false);
    EXPECT_EQ(Pixel(Profile()->grab().toImage(), 580 + 20, 40), background);
    Layer()->setCurrentIndex(1);
    EXPECT_EQ(Pixel(Profile()->grab().toImage(), 580 + 20, 40), red);
}

TEST_F(ImplantsCreatorDialogTest, TiltedAbutmentTopMovesAlongX)
{
    Implants::ImplantSettings definition;
    definition.GetLayer(1)->SetHeights({4.0});
    definition.GetLayer(1)->SetRadii({1.0, 1.0});
    definition.GetLayer(1)->SetTopSegmentAngle(20.0);
    creator->SetParameters(&definition);
    Layer()->setCurrentIndex(1);
    creator->show();
    EXPECT_DOUBLE_EQ(Profile()->GetAngleBox()->value(), 20.0);
    const QImage image = Profile()->grab().toImage();
    EXPECT_TRUE(image.save(ScreenshotPath(QStringLiteral("implant_creator_tilted.png"))));
    // tan(20°) · 20 px/mm · 4 mm = 29.1 pixels: the top edge's right end at 580 + 29 + 20.
    const int shift = static_cast<int>(std::tan(20.0 * 3.14159265358979 / 180.0) * 80.0);
    EXPECT_EQ(shift, 29);
    EXPECT_EQ(Pixel(image, 580 + shift + 20, 40), QColor(Qt::red));
    EXPECT_EQ(Pixel(image, 580 + shift - 20, 40), QColor(Qt::red));
    EXPECT_NE(Pixel(image, 580 - 20, 40), QColor(Qt::red)) << "the untilted corner is empty";
}

// A definition carrying a bone level (as a library file of an edition with one may hold) is drawn
// from its layers alone here: the bone level neither lowers the profile nor is marked, the
// creator edits the layer offset, and the bone-level slot still stores what it is given.
TEST_F(ImplantsCreatorDialogTest, ABoneLevelNeitherMovesNorMarksTheProfile)
{
    Implants::ImplantSettings definition;
    definition.GetLayer(0)->SetOffset(-10.0);
    definition.GetLayer(0)->SetHeights({10.0});
    definition.GetLayer(0)->SetRadii({2.0, 2.0});
    definition.SetBoneLevelOffset(-20.0);
    creator->SetParameters(&definition);
    creator->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(creator));
    const QImage image = Profile()->grab().toImage();
    EXPECT_EQ(Pixel(image, 580 + 40, 40), QColor(Qt::red)) << "the body's top at the margin";
    const QColor boneLevel(255, 50, 200);
    int marked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            marked += Pixel(image, x, y) == boneLevel;
    EXPECT_EQ(marked, 0);
    QStringList labels;
    for (QLabel* label : creator->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Layer offset")));
    EXPECT_FALSE(labels.contains(QStringLiteral("Bone level offset")));

    ASSERT_TRUE(QMetaObject::invokeMethod(creator, "BoneLevelOffsetValueChangedSlot", Q_ARG(double, -3.0)));
    EXPECT_DOUBLE_EQ(definition.GetBoneLevelOffset(), -3.0);
    EXPECT_DOUBLE_EQ(definition.GetLayer(0)->GetOffset(), -10.0);
}

} // namespace
} // namespace Tovo::Test
