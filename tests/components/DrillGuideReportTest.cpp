// The drilling protocol of the sample jaw with its implants: the drill-guide dialog filled from
// the scene and answered as a user would, then the report printed to PDF and read back with
// poppler: every visible implant's page carries its values as the study holds them, and the
// scene changes made for printing are gone afterwards.
#include "tovo/components/DrillGuideDialog.h"

#include "tests/support/Poppler.h"
#include "tests/components/SampleStudyFixture.h"
#include "tovo/components/DrillGuideReport.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/PanoramicSlicesWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/images/InternalImage.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QPrinter>
#include <QRect>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

namespace Tovo::Test {
namespace {

using Components::DrillGuideDialog;

struct Model {
    const wchar_t* producer;
    const wchar_t* line;
    const wchar_t* name;
    double topRadius, apexRadius, length;
    double toolOffset, toolRadius; // a tool layer only when toolRadius > 0
};

/// The panoramic layout, noting for each picture taken of it how its cross-sections were shown
/// (the volume's slices mode: 0 along the curve, 1 and 2 through an upper or a lower implant) and
/// which implant was current.
class NotingLayout : public Components::PanoramicViewWidget {
public:
    QImage* ScreenShot(int width, int height) override
    {
        Studies::Study* shown = GetSlicesView()->GetStudy();
        modes.push_back(shown ? shown->GetLayerContainer().GetParameters().m_nSlicesMode : -1);
        current.push_back(shown ? shown->GetActiveGeometry()->GetCurrentImplant() : nullptr);
        return PanoramicViewWidget::ScreenShot(width, height);
    }
    std::vector<int> modes;
    std::vector<const Implants::Implant*> current;
};

class DrillGuideReportTest : public SampleStudyFixture {
protected:
    void SetUp() override
    {
        LoadSample(Ct::File, true);
        scene = study->GetActiveGeometry();
        scene->GetParameters().insertDiameter = 5.0f;
        scene->GetParameters().insertHeightToStopper = 15.0f;
        layout.resize(1000, 700);
        layout.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
        layout.SetStudy(study.get());
        // As in the program, a top-level 3D view owns the context the others share.
        firstView.resize(16, 16);
        firstView.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&firstView));
        firstView.makeCurrent();
    }

    void TearDown() override
    {
        layout.SetStudy(nullptr);
        // The history's commands refer to the scene: they go first.
        History::HistoryManager::GetInstance()->ClearHistory();
        study.reset();
    }

    Implants::Implant* AddImplant(const Model& m, float x, float y, int tooth, bool mandible)
    {
        Implants::ImplantSettings entry;
        entry.SetProducer(m.producer);
        entry.SetLine(m.line);
        entry.SetName(m.name);
        entry.GetLayer(0)->SetHeights({m.length});
        entry.GetLayer(0)->SetRadii({m.topRadius, m.apexRadius});
        if (m.toolRadius > 0) {
            entry.GetLayer(2)->SetOffset(m.toolOffset);
            entry.GetLayer(2)->SetHeights({3.0});
            entry.GetLayer(2)->SetRadii({m.toolRadius, m.toolRadius});
        }
        Math::Matrix placement;
        placement.Translate(x, y, 0.0f);
        EXPECT_TRUE(scene->CreateImplant(&entry, placement));
        Implants::Implant* implant = scene->GetImplants().back();
        implant->GetImplantParameters().toothNumber = tooth;
        implant->GetImplantParameters().mandibular = mandible ? 1 : 0;
        return implant;
    }

    // A patient picture of one colour, 400 x 300, added to the scene as the pictures tab does.
    void AddPicture(const wchar_t* name, QColor colour, bool cephalometry)
    {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(colour);
        auto* stored = new Images::InternalImage(scene);
        ASSERT_TRUE(stored->LoadFromQImage(new QImage(picture), name, L"", false, false));
        stored->SetCephalometryPicture(cephalometry);
        scene->AddInternalImage(stored, nullptr, false);
    }

    // Prints the protocol into the PDF as the print preview's printer does, with the OpenGL
    // context of the 3D views current or without any; what Print says.
    bool PrintProtocol(const QString& pdf, std::vector<int> upperJaw, bool withContext = true)
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setFullPage(true);
        Components::DrillGuideReport report(study.get(), QStringLiteral("Jan Kowalski"), QStringLiteral("Case 17/B"),
                                            std::move(upperJaw), withContext ? &layout : nullptr, nullptr);
        if (withContext)
            firstView.makeCurrent();
        else if (QOpenGLContext* current = QOpenGLContext::currentContext())
            current->doneCurrent();
        return report.Print(&printer);
    }

    Geometry::Geometry* scene = nullptr;
    // Made before the layout: the later 3D views share its context.
    Components::GLWidget firstView{nullptr, nullptr, 0, 1.0f, -1};
    NotingLayout layout;
};

const Model Tapered{L"Nova", L"Tapered", L"NT41", 2.05, 1.6, 11.5, 0.0, 0.0};
const Model Short{L"Osteo", L"Short", L"S48", 2.4, 2.0, 8.0, -3.0, 2.6};
const Model Hidden{L"Osteo", L"Short", L"HIDDEN", 2.4, 2.0, 8.0, 0.0, 0.0};
// The tool layer starts 10 below the top of an 8 long body: the stopper lies beyond the tip.
const Model Deep{L"Osteo", L"Deep", L"D10", 2.4, 2.0, 8.0, 10.0, 2.6};

TEST_F(DrillGuideReportTest, DialogListsTheImplantsAndPrintsOnlyOnceThePanoramicCurveIsConfirmed)
{
    AddImplant(Tapered, 22.4f, 3.0f, 36, true);
    AddImplant(Short, 22.4f, 9.5f, -1, false);
    DrillGuideDialog dialog(nullptr);
    dialog.FillImplants(scene->GetImplants());
    dialog.show();
    // Each implant is listed under its own jaw.
    const auto listOf = [&dialog](const char* title) -> Components::ListWidget* {
        for (auto* group : dialog.findChildren<QGroupBox*>())
            if (group->title() == QLatin1String(title))
                return group->findChild<Components::ListWidget*>();
        return nullptr;
    };
    Components::ListWidget* maxilla = listOf("Maxilla implants");
    Components::ListWidget* mandible = listOf("Mandible implants");
    ASSERT_NE(maxilla, nullptr);
    ASSERT_NE(mandible, nullptr);
    ASSERT_EQ(mandible->count(), 1);
    ASSERT_EQ(maxilla->count(), 1);
    // Diameters at the top and the apex and the length, from the definitions above.
    EXPECT_EQ(mandible->item(0)->text(), QString::fromUtf8("Tooth: 36 NT41 (1) (4.10 \u00d7 11.50 \u00d7 3.20)"));
    EXPECT_EQ(maxilla->item(0)->text(), QString::fromUtf8("Tooth: - S48 (2) (4.80 \u00d7 8.00 \u00d7 4.00)"));
    EXPECT_EQ(mandible->item(0)->checkState(), Qt::Unchecked) << "a mandible implant starts unticked";
    EXPECT_EQ(maxilla->item(0)->checkState(), Qt::Checked);

    QPushButton* print = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        print = button->text() == QStringLiteral("Print") ? button : print;
    ASSERT_NE(print, nullptr);
    auto* confirmed = dialog.findChild<QCheckBox*>();
    EXPECT_FALSE(print->isEnabled());
    confirmed->click();
    EXPECT_TRUE(print->isEnabled());
    confirmed->click();
    EXPECT_FALSE(print->isEnabled());
    confirmed->click();

    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    QTest::keyClicks(edits[0], QString(60, QLatin1Char('x')));
    EXPECT_EQ(dialog.GetPatientName().size(), 50);
    mandible->item(0)->setCheckState(Qt::Checked);
    maxilla->item(0)->setCheckState(Qt::PartiallyChecked);
    print->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    std::vector<unsigned> indices;
    dialog.GetCheckedImplantIndices(indices);
    EXPECT_EQ(indices, std::vector<unsigned>({0u})) << "a partly ticked item does not count";

    const QString out = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/DrillGuideReportTest-screenshots");
    QDir().mkpath(out);
    dialog.show();
    EXPECT_TRUE(dialog.grab().save(out + QStringLiteral("/drill_guide_dialog.png")));
}

TEST_F(DrillGuideReportTest, ProtocolHasAPagePerVisibleImplantWithItsValues)
{
    AddImplant(Tapered, 22.4f, 3.0f, 36, true);
    AddImplant(Short, 22.4f, 9.5f, -1, false);
    AddImplant(Hidden, -22.4f, 5.0f, 46, true)->GetParameters()->visible = false;
    const bool zonesBefore = scene->GetParameters().showImplantsSafetyZones;
    const Implants::Implant* currentBefore = scene->GetCurrentImplant();

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("protocol.pdf"));
    EXPECT_TRUE(PrintProtocol(pdf, {1}));
    EXPECT_EQ(scene->GetParameters().showImplantsSafetyZones, zonesBefore) << "printing changes are rolled back";
    EXPECT_EQ(scene->GetCurrentImplant(), currentBefore);

    const QString text = PdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4) << text.toStdString();
    EXPECT_TRUE(pages[0].contains("DRILLING PROTOCOL"));
    EXPECT_TRUE(pages[0].contains("Client name: Jan Kowalski"));
    EXPECT_TRUE(pages[0].contains("Client reference: Case 17/B"));
    EXPECT_TRUE(pages[1].contains("General overview of case"));
    EXPECT_TRUE(pages[3].contains("Page 4 / 4"));
    EXPECT_FALSE(text.contains("HIDDEN"));

    // Values by hand from the models: diameter 2 x top radius, length, and the tool either the
    // scene's (no tool layer) or the layer's with the stopper at body offset + length - tool offset.
    const struct {
        int page;
        QStringList lines;
    } expected[] = {
        {2,
         {"Tooth: 36", "Producer: Nova", "Line: Tapered", "Implant: NT41", "Implant diameter: 4.10",
          "Implant height: 11.50", "Tool diameter: 5.00", "Height to stopper: 15.00"}},
        {3,
         {"Tooth: -", "Producer: Osteo", "Line: Short", "Implant: S48", "Implant diameter: 4.80",
          "Implant height: 8.00", "Tool diameter: 5.20", "Height to stopper: 11.00"}},
    };
    for (const auto& e : expected)
        for (const QString& line : e.lines)
            EXPECT_TRUE(pages[e.page].contains(line)) << line.toStdString() << "\n" << pages[e.page].toStdString();
}

// Each implant page pictures the cross-sections through its implant, positioned for its jaw: the
// implants the caller lists as upper-jaw ones for the maxilla, the others for the mandible.
TEST_F(DrillGuideReportTest, ImplantPagesPositionTheSectionsForTheImplantsJaw)
{
    const Implants::Implant* lower = AddImplant(Tapered, 22.4f, 3.0f, 36, true);
    const Implants::Implant* upper = AddImplant(Short, 22.4f, 9.5f, 26, false);
    const Implants::Implant* lowerRight = AddImplant(Tapered, -22.4f, 3.0f, 46, true);
    QTemporaryDir folder;
    EXPECT_TRUE(PrintProtocol(folder.filePath(QStringLiteral("protocol.pdf")), {1}));
    EXPECT_EQ(layout.modes, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(layout.current, (std::vector<const Implants::Implant*>{lower, upper, lowerRight}));
    EXPECT_EQ(study->GetLayerContainer().GetParameters().m_nSlicesMode, 0) << "printing changes are rolled back";
}

// Two visible implants, a hidden one and three pictures of which one is the cephalometry
// picture: six pages, the patient pictures after the implants under their names and in their
// colours, the cephalometry picture left out; a stopper beyond the tip prints as 0.00.
TEST_F(DrillGuideReportTest, PatientPicturesFollowTheImplantPages)
{
    AddImplant(Tapered, 22.4f, 3.0f, 36, true);
    AddImplant(Hidden, -22.4f, 5.0f, 46, true)->GetParameters()->visible = false;
    AddImplant(Deep, 22.4f, 9.5f, 37, true);
    const QColor smile(20, 170, 40), xray(200, 120, 10), ceph(30, 40, 220);
    AddPicture(L"Smile front", smile, false);
    AddPicture(L"Lateral ceph", ceph, true);
    AddPicture(L"Bite wing", xray, false);

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("protocol.pdf"));
    EXPECT_TRUE(PrintProtocol(pdf, {}));
    const QStringList pages = PdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 6);
    EXPECT_TRUE(pages[3].contains("Implant: D10"));
    EXPECT_TRUE(pages[3].contains("Height to stopper: 0.00")) << pages[3].toStdString();
    EXPECT_TRUE(pages[4].contains("Smile front"));
    EXPECT_TRUE(pages[4].contains("Client reference: Case 17/B"));
    EXPECT_TRUE(pages[4].contains("Page 5 / 6"));
    EXPECT_TRUE(pages[5].contains("Bite wing"));
    EXPECT_TRUE(pages[5].contains("Page 6 / 6"));
    for (const QString& page : pages)
        EXPECT_FALSE(page.contains("Lateral ceph"));

    // The picture fills the width of its box (W - W / 10 of a 4:3 picture: 0.9 x 0.675 of the
    // page width, centred across); the other pictures' colours are not on the page.
    const QString out = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/DrillGuideReportTest-screenshots");
    QDir().mkpath(out);
    for (const auto& [page, colour, other] : {std::tuple{5, smile, xray}, std::tuple{6, xray, smile}}) {
        const QImage rendered = PdfPage(pdf, page, 40);
        ASSERT_FALSE(rendered.isNull());
        rendered.save(out + QStringLiteral("/protocol_page_%1.png").arg(page));
        const double W = rendered.width();
        const QRect box = BoxOf(rendered, colour);
        EXPECT_NEAR(box.width(), 0.9 * W, 2.0) << "page " << page;
        EXPECT_NEAR(box.height(), 0.675 * W, 2.0) << "page " << page;
        EXPECT_NEAR(box.center().x(), W / 2, 2.0) << "page " << page;
        EXPECT_TRUE(BoxOf(rendered, other).isEmpty()) << "page " << page;
        EXPECT_TRUE(BoxOf(rendered, ceph).isEmpty()) << "page " << page;
    }
}

// Without an OpenGL context no view can be drawn: Print says that the protocol is not whole and
// the document holds none of its pages.
TEST_F(DrillGuideReportTest, AProtocolWithoutItsViewsIsReportedAsNotWhole)
{
    AddImplant(Tapered, 22.4f, 3.0f, 36, true);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("protocol.pdf"));
    EXPECT_FALSE(PrintProtocol(pdf, {}, false));
    EXPECT_FALSE(PdfText(pdf).contains("DRILLING PROTOCOL"));
    firstView.makeCurrent();
}

} // namespace
} // namespace Tovo::Test
