// The reports as a new user meets them on the sample study (the CT series with its jaw scan as
// the mandible), on a real X display: what the drill-guide dialog lists and which layout shows
// after its preview, what the wafer report and the reports of the panoramic layout say when what
// they picture is missing (and that doing what they say is enough), and the DICOM report's pages
// decoded again (where each picture stands on the page, at which scale) with their text files.
// Pictures go to "screenshots/reports" in the build folder.
#include "MainWindow.h"
#include "tests/components/ModalAnswers.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/TitleBar.h"
#include "tests/support/WaitUntil.h"
#include "tests/zym/ReportFolder.h"
#include "tests/zym/ShellSampleFixture.h"
#include "tests/zym/ShellTestSupport.h"
#include "tests/zym/ViewFrame.h"
#include "tovo/components/DICOMPrintWizard.h"
#include "tovo/components/DICOMViewWidget.h"
#include "tovo/components/DICOMWidget.h"
#include "tovo/components/DrillGuideDialog.h"
#include "tovo/components/GLWidget.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/PanoramicViewWidget.h"
#include "tovo/components/SurgicalGuideDialog.h"
#include "tovo/components/tabwidgets/WaferTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/layers/LayerContainerParameters.h"
#include "tovo/opengl/GLExtensions.h"
#include "tovo/studies/ClientAccount.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace MainWindowReportsCases {

using Tovo::Components::DICOMWidget;
using Tovo::Components::PanoramicViewWidget;

QString Shot(const QString& name)
{
    return Tovo::Test::ScreenshotFolder("screenshots/reports") + '/' + name;
}

/// The texts of the list in the dialog's group of this title; empty when there is no such group.
QStringList ListedUnder(const QWidget& dialog, const char* title, bool* found = nullptr)
{
    QStringList texts;
    for (auto* group : dialog.findChildren<QGroupBox*>()) {
        if (group->title() != QLatin1String(title))
            continue;
        if (found)
            *found = true;
        if (auto* list = group->findChild<Tovo::Components::ListWidget*>())
            for (int row = 0; row < list->count(); ++row)
                texts << list->item(row)->text();
    }
    return texts;
}

/// The first text the message quotes after the word "click"; empty when there is none.
QString ClickedText(const QString& message)
{
    return QRegularExpression(QStringLiteral("click \"([^\"]+)\"")).match(message).captured(1);
}

/// The box of the pixels whose grey differs from the background's by more than a JPEG's losses,
/// within the area of the page.
QRect Filled(const QImage& page, const QRect& area, QRgb background)
{
    QRect filled;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (std::abs(qGray(page.pixel(x, y)) - qGray(background)) > 12)
                filled |= QRect(x, y, 1, 1);
    return filled;
}

/// Whether the area holds the yellow of a cross-section's number.
bool HasYellow(const QImage& page, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            count += c.red() > 200 && c.green() > 200 && c.blue() < 90 ? 1 : 0;
        }
    return count > 20;
}

class MainWindowReports : public Tovo::Test::ShellSampleFixture
{
protected:
    void SetUp() override
    {
        SetUpWithSampleJaw(window);
        if (HasFatalFailure())
            return;
        // The reports render with the context of the shown 3D views, made when they first paint.
        ASSERT_TRUE(Tovo::Test::WaitUntil([this] {
            for (auto* view : window.findChildren<Tovo::Components::GLWidget*>()) {
                view->makeCurrent();
                if (view->isVisible() && view->context() &&
                    QOpenGLContext::currentContext() == view->context()->contextHandle())
                    return true;
            }
            return Tovo::OpenGL::GLExtensions::Instance().GetGLContext() != nullptr;
        }));
        history()->ClearHistory();
    }

    static Tovo::History::HistoryManager* history() { return Tovo::History::HistoryManager::GetInstance(); }

    /// "Panoramic curve: Off" clicked on the DICOM layout's axial slice, the jaw chosen in the
    /// dialog it opens.
    void ChooseCurveOnTheAxialSlice(const QString& jaw)
    {
        DICOMWidget* axial = window.GetLayout<Tovo::Components::DICOMViewWidget>()->GetAxialView();
        ASSERT_EQ(window.CurrentView(), window.GetLayout<Tovo::Components::DICOMViewWidget>());
        Tovo::Test::SettledOnScreen(axial);
        const QRect label = axial->GetButtonRect(3);
        ASSERT_FALSE(label.isEmpty());
        Tovo::Test::ModalAnswers modal({[jaw](QWidget* shown) {
            auto* dialog = qobject_cast<QInputDialog*>(shown);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->comboBoxItems().contains(jaw));
            dialog->setTextValue(jaw);
            dialog->accept();
        }});
        QTest::mouseClick(axial, Qt::LeftButton, Qt::NoModifier, label.center());
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return modal.AllUsed(); }));
    }

    /// An implant of the library kind planted in the lower jaw at the tooth, as "Add mandible
    /// implant" plants it.
    void PlantLowerImplant(int tooth)
    {
        Tovo::Implants::ImplantSettings entry;
        entry.SetProducer(L"Osteo");
        entry.SetLine(L"Classic");
        entry.SetName(L"NT41");
        entry.GetLayer(0)->SetHeights({11.5});
        entry.GetLayer(0)->SetRadii({2.05, 1.6});
        Tovo::Math::Matrix placement;
        placement.Translate(-22.4f, 3.0f, 0.0f);
        placement.RotateX(180.0f);
        Tovo::Geometry::Geometry* scene = window.GetStudy()->GetActiveGeometry();
        ASSERT_TRUE(scene->CreateImplant(&entry, placement));
        scene->GetImplants().back()->GetImplantParameters().toothNumber = tooth;
        scene->GetImplants().back()->GetImplantParameters().mandibular = 1;
    }

    MainWindow window;
};

// "Print drill guide report" on a study of the lower jaw alone: its dialog lists the implant under
// "Mandible implants" and none under "Maxilla implants".
TEST_F(MainWindowReports, TheDrillGuideDialogListsEachImplantUnderItsJaw)
{
    PlantLowerImplant(36);
    if (HasFatalFailure())
        return;
    QStringList maxilla, mandible;
    bool maxillaGroup = false, mandibleGroup = false;
    Tovo::Test::WhenShown<Tovo::Components::DrillGuideDialog>(window, [&](Tovo::Components::DrillGuideDialog* dialog) {
        maxilla = ListedUnder(*dialog, "Maxilla implants", &maxillaGroup);
        mandible = ListedUnder(*dialog, "Mandible implants", &mandibleGroup);
        Tovo::Test::WithTitleBar(*dialog).save(Shot(QStringLiteral("drill-guide-dialog.png")));
        dialog->reject();
    });
    Tovo::Test::BoxAnswerer boxes;
    window.GetAction("Print drill guide report")->trigger();
    EXPECT_EQ(boxes.texts, QStringList());
    EXPECT_TRUE(maxillaGroup);
    EXPECT_TRUE(mandibleGroup);
    EXPECT_EQ(maxilla, QStringList()) << "the study has no upper jaw";
    ASSERT_EQ(mandible.size(), 1);
    EXPECT_TRUE(mandible.front().startsWith(QStringLiteral("Tooth: 36 NT41 (1)"))) << mandible.front().toStdString();
}

// The drilling protocol's preview shows over the panoramic layout, which stays shown once the
// preview closes; the switch to it is an undo step, so Undo brings back the layout shown before.
// A study with a client account proposes its identification, colons made underscores, for the
// PDF, and the dialog starts with the client's name.
TEST_F(MainWindowReports, TheDrillGuideReportLeavesThePanoramicLayoutShown)
{
    PlantLowerImplant(36);
    if (HasFatalFailure())
        return;
    Tovo::Studies::ClientAccount account;
    account.namePart1 = L"Anna";
    account.namePart2 = L"Kowal";
    account.jaw = L"LJ";
    account.displayName = L"Anna-Kowal, ID:KOWANN-20240101-120000-LJ";
    window.GetStudy()->SetClientAccount(account);
    auto* panoramic = window.GetLayout<PanoramicViewWidget>();
    Tovo::Components::BaseViewWidget* shown = window.CurrentView();
    ASSERT_NE(shown, panoramic);
    history()->ClearHistory();
    QString proposedName;
    Tovo::Test::WhenShown<Tovo::Components::DrillGuideDialog>(window, [&](Tovo::Components::DrillGuideDialog* dialog) {
        proposedName = dialog->GetPatientName();
        dialog->findChild<QCheckBox*>()->click();
        QTest::mouseClick(Tovo::Test::Button(*dialog, QStringLiteral("Print")), Qt::LeftButton);
    });
    bool previewedOverPanoramic = false;
    QString pdfName;
    Tovo::Test::WhenShown<QPrintPreviewDialog>(window, [&](QPrintPreviewDialog* preview) {
        previewedOverPanoramic = window.CurrentView() == panoramic && panoramic->isVisible();
        pdfName = preview->printer()->outputFileName();
        Tovo::Test::SettledOnScreen(&window).save(Shot(QStringLiteral("drill-guide-under-preview.png")));
        preview->reject();
    });
    Tovo::Test::BoxAnswerer boxes;
    window.GetAction("Print drill guide report")->trigger();

    EXPECT_EQ(boxes.texts, QStringList()) << "the protocol is drawn whole";
    EXPECT_EQ(proposedName, QStringLiteral("Anna Kowal"));
    EXPECT_EQ(QFileInfo(pdfName).fileName(), QStringLiteral("Anna-Kowal, ID_KOWANN-20240101-120000-LJ.pdf"));
    EXPECT_TRUE(previewedOverPanoramic);
    EXPECT_EQ(window.CurrentView(), panoramic);
    EXPECT_TRUE(panoramic->isVisible());
    EXPECT_TRUE(window.GetAction("Panoramic view")->isChecked());
    Tovo::Test::SettledOnScreen(&window).save(Shot(QStringLiteral("drill-guide-after-preview.png")));
    while (history()->CanUndo())
        history()->Undo();
    EXPECT_EQ(window.CurrentView(), shown);
}

// "Print wafer report" with no wafer says so, naming the Wafer tab's buttons as they stand, and
// asks for nothing; once the scene has a wafer the command goes on to its dialog without a word.
TEST_F(MainWindowReports, TheWaferReportSaysThatThereIsNoWafer)
{
    bool asked = false;
    Tovo::Test::WhenShown<Tovo::Components::SurgicalGuideDialog>(window, [&asked](QDialog* dialog) {
        asked = true;
        dialog->reject();
    });
    {
        Tovo::Test::BoxAnswerer boxes;
        window.GetAction("Print wafer report")->trigger();
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.titles.front(), QStringLiteral("Wafer report"));
        EXPECT_TRUE(boxes.texts.front().startsWith(QStringLiteral("There is no wafer yet"))) << boxes.texts.front().toStdString();
        // The advice names the tab and its buttons by the texts the tab shows.
        auto* tab = window.findChild<Tovo::Components::WaferTabWidget*>();
        ASSERT_NE(tab, nullptr);
        tab->show();
        tab->raise();
        ASSERT_TRUE(Tovo::Test::WaitUntil([&] { return tab->isVisible(); }));
        QStringList buttons;
        for (QPushButton* button : tab->findChildren<QPushButton*>())
            buttons << button->text().trimmed();
        for (const char* named : {"Show", "Create"}) {
            EXPECT_TRUE(buttons.contains(QLatin1String(named))) << named;
            EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("\"%1\"").arg(QLatin1String(named)))) << named;
        }
        EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("Wafer tab")));
    }
    EXPECT_FALSE(asked) << "no dialog asks for a protocol of no wafer";
    EXPECT_EQ(window.findChildren<QPrintPreviewDialog*>().size(), 0);

    Tovo::Geometry::Geometry* scene = window.GetStudy()->GetActiveGeometry();
    ASSERT_NE(scene->AddGeometryObject(scene->GetNextFreeWaferId(), L"Wafer"), nullptr);
    Tovo::Test::BoxAnswerer boxes;
    window.GetAction("Print wafer report")->trigger();
    EXPECT_EQ(boxes.texts, QStringList());
    EXPECT_TRUE(asked);
}

// Without a panoramic curve the reports of the panoramic layout say what to click; the text they
// quote is the one the axial slice shows at its top left, and clicking it and choosing the jaw is
// all it takes: the report then asks for its data.
TEST_F(MainWindowReports, TheNoCurveAdviceNamesWhatTheAxialSliceShows)
{
    DICOMWidget* axial = window.GetLayout<Tovo::Components::DICOMViewWidget>()->GetAxialView();
    QString advice;
    {
        Tovo::Test::BoxAnswerer boxes;
        window.GetAction("Print DICOM report")->trigger();
        ASSERT_EQ(boxes.texts.size(), 1);
        advice = boxes.texts.front();
    }
    const QString label = QCoreApplication::translate("Tovo::Components::DICOMWidget", "Panoramic curve") +
                          QStringLiteral(": ") + QCoreApplication::translate("Tovo::Components::DICOMWidget", "Off");
    EXPECT_EQ(ClickedText(advice), label) << advice.toStdString();
    Tovo::Test::SettledOnScreen(axial).save(Shot(QStringLiteral("axial-without-curve.png")));
    const QRect shownAt = axial->GetButtonRect(3);
    EXPECT_LT(shownAt.right(), axial->width() / 2) << "at the left";
    EXPECT_LT(shownAt.bottom(), axial->height() / 2) << "at the top";

    ChooseCurveOnTheAxialSlice(QStringLiteral("Mandible"));
    if (HasFatalFailure())
        return;
    const QDir folder(scratch.filePath(QStringLiteral("advice")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const Tovo::Test::ReportFolder location(folder.path());
    bool asked = false;
    Tovo::Test::WhenShown<Tovo::Components::DICOMPrintWizard>(window, [&asked](QDialog* wizard) {
        asked = true;
        wizard->reject();
    });
    Tovo::Test::BoxAnswerer boxes;
    window.GetAction("Print DICOM report")->trigger();
    EXPECT_EQ(boxes.texts, QStringList());
    EXPECT_TRUE(asked);
}

// "Print DICOM report" for the cross-sections 1 to 20 of the mandible's curve: three A4 pages at
// 300 dpi, decoded again. The first holds the axial slice in the left half of its top row and
// fifteen numbered cross-sections in the cells after it, the second the last five, the third the
// axial slice and the 3D view over the panoramic image; the 2D pictures are at true scale (the
// series is 90 mm across and 48 mm from head to feet, the cross-sections 45 mm wide). Each page's
// text file gives the patient's name in words.
TEST_F(MainWindowReports, TheDicomReportPagesHoldTheirPicturesWhereTheLayoutPutsThem)
{
    ChooseCurveOnTheAxialSlice(QStringLiteral("Mandible"));
    if (HasFatalFailure())
        return;
    ASSERT_GE(Tovo::Components::DICOMPrintWizard::CrossSectionCount(window.GetStudy()), 20);
    const QDir folder(scratch.filePath(QStringLiteral("dicomprint")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const Tovo::Test::ReportFolder location(folder.path());
    QString nameInWizard;
    Tovo::Test::WhenShown<Tovo::Components::DICOMPrintWizard>(window, [&](Tovo::Components::DICOMPrintWizard* wizard) {
        nameInWizard = wizard->findChild<QLineEdit*>(QStringLiteral("nameEdit"))->text();
        auto* to = wizard->findChild<QSpinBox*>(QStringLiteral("toBox"));
        to->setFocus();
        QTest::keyClick(to, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(to, QStringLiteral("20"));
        QTest::mouseClick(Tovo::Test::Button(*wizard, QStringLiteral("Next")), Qt::LeftButton);
    });
    {
        Tovo::Test::BoxAnswerer boxes;
        window.GetAction("Print DICOM report")->trigger();
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.front().startsWith(QStringLiteral("Dicom report saved successfully")));
    }
    EXPECT_EQ(nameInWizard, QStringLiteral("Jaw Phantom")) << "the series names Phantom^Jaw";
    const QStringList pages = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 3);

    // The text files: the scan caption of the series with the name in words, the page and the count.
    for (int page = 1; page <= 3; ++page) {
        QFile file(folder.filePath(pages[page - 1].chopped(4) + QStringLiteral(".prq")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLocal8Bit(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral(" - Phantom Jaw\n"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\nJaw Phantom ("))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('^'))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("page %1/3\n").arg(page))) << text.toStdString();
    }

    QImage picture[3];
    for (int page = 0; page < 3; ++page) {
        picture[page] = QImage(folder.filePath(pages[page]));
        ASSERT_FALSE(picture[page].isNull());
        EXPECT_NEAR(picture[page].width(), 8.27 * 300, 1.0);
        EXPECT_NEAR(picture[page].height(), 11.69 * 300, 1.0);
        picture[page].scaled(picture[page].size() / 4, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            .save(Shot(QStringLiteral("dicom-page-%1.png").arg(page + 1)));
    }
    const int W = picture[0].width(), H = picture[0].height();
    const QRgb background = picture[0].pixel(W - 3, H - 3);
    const double pixelsPerMillimetre = 300.0 / 25.4;
    const double seriesHeight = 96 * 0.5 * pixelsPerMillimetre;

    // The cross-section pages: six columns of three rows of cells; the axial slice in the first
    // three cells, a cross-section with its number in each cell after them while they last.
    const int cellW = W / 6, cellH = H / 3;
    const auto cell = [&](int index) { return QRect((index % 6) * cellW, (index / 6) * cellH, cellW, cellH); };
    const auto picturePart = [&](int index) {
        const QRect c = cell(index);
        return QRect(c.left(), c.top(), c.width(), c.height() * 4 / 5);
    };
    const auto labelBand = [&](int index) {
        const QRect c = cell(index);
        return QRect(c.left(), c.top() + c.height() * 4 / 5, c.width(), c.height() / 5);
    };
    std::vector<int> sectionHeights;
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page + 1);
        const QRect axialBox(0, 0, 3 * cellW, cellH);
        const QRect axial = Filled(picture[page], axialBox, background);
        EXPECT_GT(axial.width(), axialBox.width() / 2) << "the axial slice fills the first three cells";
        EXPECT_GT(axial.height(), axialBox.height() / 2);
        const int sections = page == 0 ? 15 : 5;
        for (int index = 3; index < 18; ++index) {
            SCOPED_TRACE(index);
            const QRect filled = Filled(picture[page], picturePart(index), background);
            if (index < 3 + sections) {
                ASSERT_FALSE(filled.isEmpty());
                EXPECT_TRUE(HasYellow(picture[page], labelBand(index)));
                EXPECT_GE(filled.width(), cellW - 2) << "the 45 mm section is wider than its cell at true scale";
                EXPECT_LE(filled.height(), seriesHeight + 3);
                sectionHeights.push_back(filled.height());
            } else {
                EXPECT_TRUE(filled.isEmpty()) << "no cross-section here";
                EXPECT_FALSE(HasYellow(picture[page], labelBand(index)));
            }
        }
    }

    // The last page: the axial slice at the top left, the 3D view at the top right, the panoramic
    // image in the lower half, as high as the series where it reaches it.
    const QImage& last = picture[2];
    const QRect topLeft(0, 0, W / 2, H / 2), topRight(W / 2, 0, W - W / 2, H / 2), lower(0, H / 2, W, H - H / 2);
    const QRect axial = Filled(last, topLeft, background);
    const QRect view = Filled(last, topRight, background);
    const QRect panoramicImage = Filled(last, lower, background);
    const double seriesWidth = 180 * 0.5 * pixelsPerMillimetre;
    EXPECT_GT(axial.width(), seriesWidth * 0.8) << "the series is 90 mm across";
    EXPECT_LT(axial.width(), seriesWidth + 3);
    EXPECT_FALSE(view.isEmpty()) << "the jaw in the 3D view";
    ASSERT_FALSE(panoramicImage.isEmpty());
    EXPECT_LE(panoramicImage.height(), seriesHeight + 3);
    EXPECT_GT(panoramicImage.width(), W / 3) << "the arch unrolled";
    // The cross-sections and the panoramic image cut the same tissue from head to feet at one
    // scale: they stand equally high.
    for (int height : sectionHeights)
        EXPECT_NEAR(height, panoramicImage.height(), 4);
}

} // namespace MainWindowReportsCases
