// The Cephalometry tab's evaluation: the results table of the analysis as a picture (kept among
// the scene's pictures when the user wants), the harmony box of a Hasund analysis, a second
// analysis laid over the first by two landmark pairs, both analyses side by side, and the
// printed surgery report.
#include "tovo/components/tabwidgets/CephalometryTabWidget.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/cephalometry/CephalometryResults.h"
#include "tovo/components/CephalometrySurgeryReport.h"
#include "tovo/components/HarmonyBoxWidget.h"
#include "tovo/components/pictures/CustomPictureWidget.h"
#include "tovo/components/pictures/PictureListView.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"
#include "tovo/studies/Study.h"

#include <QDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include <memory>

namespace Tovo::Components {

namespace {

/// Lets the user choose a landmark of each analysis; false when cancelled. "Choose" is offered
/// once both lists have a chosen row.
bool ChooseLandmarkPair(const QString& title, const Cephalometry::Cephalometry& analysis,
                        const Cephalometry::Cephalometry& compared, Math::Point& a, Math::Point& b)
{
    // The dialog lives on the stack and the widgets added to its grid become its children, so they
    // all go when the function returns. The chosen rows therefore have to be read before that.
    QDialog dialog;
    dialog.setObjectName("landmarkPair");
    dialog.setWindowTitle(title);
    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(new QLabel(CephalometryTabWidget::tr("Curent")), 0, 0);
    grid->addWidget(new QLabel(CephalometryTabWidget::tr("To compare")), 0, 1);
    QListWidget* lists[2] = {new QListWidget, new QListWidget};
    const Cephalometry::Cephalometry* analyses[2] = {&analysis, &compared};
    for (int side = 0; side < 2; ++side) {
        lists[side]->setObjectName(side == 0 ? "current" : "toCompare");
        // Rows follow the landmark order with none left out, so a row number is also the
        // landmark's index. The reading of the positions below depends on this; sorting or
        // filtering a list would break it.
        for (int i = 0; i < analyses[side]->GetPointCount(); ++i)
            lists[side]->addItem(QString::fromStdWString(analyses[side]->GetPoint(i)->name));
        grid->addWidget(lists[side], 1, side);
    }
    auto* choose = new QPushButton(CephalometryTabWidget::tr("Choose"));
    choose->setObjectName("choose");
    choose->setEnabled(false);
    auto* cancel = new QPushButton(CephalometryTabWidget::tr("Cancel"));
    cancel->setObjectName("cancel");
    grid->addWidget(choose, 2, 0);
    grid->addWidget(cancel, 2, 1);
    // One handler serves both lists. currentRow() is -1 while nothing is chosen: rows 2 and -1
    // keep the button off, rows 2 and 0 turn it on. Capturing the local array by reference works
    // because exec() below ends before the array does.
    for (QListWidget* list : lists)
        QObject::connect(list, &QListWidget::currentRowChanged, choose,
                         [&lists, choose] { choose->setEnabled(lists[0]->currentRow() >= 0 && lists[1]->currentRow() >= 0); });
    QObject::connect(choose, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // On cancel a and b keep the values they came with, so a caller must test the result before
    // using them.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    a = analysis.GetStoredPosition(lists[0]->currentRow());
    b = compared.GetStoredPosition(lists[1]->currentRow());
    return true;
}

/// The picture at a position of the study's picture list of all models; null outside it.
Images::InternalImage* ListedPicture(const Studies::Study* study, int position)
{
    // The list is built anew on each call, so a position holds just as long as the study's
    // pictures stay the same. CephalometryWidgetCurrentChanged numbers its pictures from the same
    // call with the same arguments. With two pictures, positions 0 and 1 are valid and 2 gives
    // null.
    const std::vector<Images::InternalImage*> pictures =
        Images::PictureListCreator::GetInternalImageList(study, false, std::wstring());
    return position >= 0 && position < static_cast<int>(pictures.size()) ? pictures[static_cast<std::size_t>(position)]
                                                                            : nullptr;
}

/// The picture of the study that holds an analysis; null when none does.
const Images::InternalImage* PictureHolding(const Studies::Study* study, const Cephalometry::Cephalometry* analysis)
{
    // Without this test a null analysis would match the first picture that has no analysis, since
    // GetCephalometry() is null there.
    if (!analysis)
        return nullptr;
    // The match is by address, not by content: two analyses made from the same definition stay
    // distinct.
    for (const Images::InternalImage* picture : Images::PictureListCreator::GetInternalImageList(study, false, std::wstring()))
        if (picture->GetCephalometry() == analysis)
            return picture;
    return nullptr;
}

} // namespace

// Evaluates the analysis once each landmark has a position. The checks come first, then picking
// ends, the table is computed, and the harmony box, the results window and the offer to keep the
// picture follow from it.
void CephalometryTabWidget::FinshCephalometryClickedSlot()
{
    if (!Scene())
        return;
    Images::InternalImage* picture = CephalometryPicture();
    if (!picture) {
        QMessageBox::critical(this, tr("Cephalometry"), tr("Cephalometry picture is undefined"), QMessageBox::Ok);
        return;
    }
    Cephalometry::Cephalometry* analysis = Analysis();
    if (!analysis || analysis->GetUseR())
        return;
    // The first landmark without a position stops the evaluation and becomes the current one, so
    // the user can place it next. If landmarks 2 and 4 are missing, this click leads to 2, and a
    // click after placing it leads to 4.
    for (int i = 0; i < analysis->GetPointCount(); ++i) {
        if (analysis->IsPointPlaced(i))
            continue;
        QMessageBox::critical(this, tr("Cephalometry"), tr("Can not finish. All points is not clicked"),
                              QMessageBox::Ok);
        // No history set is passed, so unlike a click in the points list this jump gives no undo
        // step.
        analysis->SetCurrentPoint(i, nullptr, true);
        Redraw();
        NotifyControls();
        return;
    }
    analysis->EndPointPicking();
    // The table call also receives hasund, so it has to run before the harmony box reads the six
    // values.
    Cephalometry::HasundValues hasund{};
    const std::wstring table = Cephalometry::ResultsTable(*analysis, picture->IsCalibrated(), &hasund);
    // The analysis name decides, by a case-sensitive search anywhere in it: "My Hasund" opens the
    // box, "hasund" does not.
    if (analysis->GetName().find(L"Hasund") != std::wstring::npos) {
        auto* box = new HarmonyBoxWidget(nullptr);
        // No parent and no member holds the box, so closing it has to delete it. Each evaluation
        // opens a new one.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->SetValues(hasund[0], hasund[1], hasund[2], hasund[3], hasund[4], hasund[5]);
        box->show();
    }
    const QImage results = Cephalometry::TablePicture(table);
    // A window of its own: the help picture window hides whenever no landmark is left to place,
    // which is just when the results are shown.
    if (!m_ResultsPicture) {
        // Created once and reused, so a size or place the user gives the window survives later
        // evaluations. The flags are set before show() because changing them hides a widget.
        m_ResultsPicture = new CustomPictureWidget(nullptr);
        m_ResultsPicture->setObjectName("cephalometryResults");
        m_ResultsPicture->resize(800, 600);
        m_ResultsPicture->setWindowFlags(Qt::Window);
        m_ResultsPicture->move(10, 10);
    }
    m_ResultsPicture->SetImage(results);
    m_ResultsPicture->show();
    OfferResultsPicture(results);
}

void CephalometryTabWidget::OfferResultsPicture(const QImage& results)
{
    if (QMessageBox::question(nullptr, tr("Results"), tr("Do you want to add results picture?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    QInputDialog dialog(this);
    dialog.setObjectName("resultsPictureName");
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(tr("Enter picture name:"));
    Geometry::Geometry* scene = Scene();
    if (dialog.exec() != QDialog::Accepted || !scene)
        return;
    // Both objects stay owned here until they are handed over, so a failed load frees picture and
    // copy on return.
    auto picture = std::make_unique<Images::InternalImage>(scene, -1);
    // The picture takes the copy over once it has stored it.
    auto copy = std::make_unique<QImage>(results);
    if (!picture->LoadFromQImage(copy.get(), dialog.textValue().toStdWString(), std::wstring(), false, false))
        return;
    // The picture owns the image from here on; without the release it would be deleted twice.
    copy.release();
    scene->AddInternalImage(picture.release(), nullptr, true);
}

void CephalometryTabWidget::CompareActionTriggered()
{
    if (!m_Study || !m_CompareTo->HasSelection() || !m_CompareWith->HasSelection())
        return;
    Images::InternalImage* first = ListedPicture(m_Study, m_CompareTo->GetSelectedPicture());
    Images::InternalImage* second = ListedPicture(m_Study, m_CompareWith->GetSelectedPicture());
    if (!first || !second)
        return;
    // The first picture's model has to become active before Scene() is asked, or the comparison
    // would go to the scene that was active before.
    m_Study->SetActiveGeometry(static_cast<std::uint32_t>(first->GetModelIndex()));
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    Cephalometry::Cephalometry* compared = second->GetCephalometry();
    // Runs before the null test below, so a second picture without an analysis replaces the former
    // comparison with none.
    scene->SetCephalometryToCompare(compared);
    // Analysis() on the next line reads the scene's cephalometry picture, so the first picture has
    // to be set as that one beforehand.
    scene->UpdateCurrentImage(first->GetListIndex(), false, true, nullptr);
    const Cephalometry::Cephalometry* analysis = Analysis();
    if (!analysis || !compared)
        return;
    Math::Point a1, a2, b1, b2;
    // Cancelling the first dialog skips the second. Cancelling either keeps the former placement,
    // while the scene and picture chosen above stay switched.
    if (!ChooseLandmarkPair(QStringLiteral("Choose first calibration point"), *analysis, *compared, a1, b1) ||
        !ChooseLandmarkPair(QStringLiteral("Choose second calibration point"), *analysis, *compared, a2, b2))
        return;
    // Each pair ties a landmark of the current analysis (a) to one of the compared analysis (b).
    // One pair could fix just a shift; the second also gives a direction. The result is stored in
    // the compared analysis, so the current one stays where it is.
    Cephalometry::ComparisonPlacement(a1, a2, b1, b2, compared->comparePlacement, compared->compareOffset);
    scene->GetCephalometryComparisonDisplay().shown = true;
    Redraw();
}

void CephalometryTabWidget::CompareValuesActionTriggered()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    const Images::InternalImage* picture = CephalometryPicture();
    const Cephalometry::Cephalometry* compared = scene->GetCurrentCephalometry();
    // The compared analysis measures on a picture of its own: its lengths are millimetres only
    // when that picture is calibrated.
    const Images::InternalImage* comparedPicture = PictureHolding(m_Study, compared);
    // A missing picture counts as uncalibrated, on either side.
    const QImage table = Cephalometry::TablePicture(Cephalometry::ComparisonTable(
        Analysis(), picture && picture->IsCalibrated(), compared, comparedPicture && comparedPicture->IsCalibrated()));
    OpenViewerWindow(table, false);
    OfferResultsPicture(table);
}

void CephalometryTabWidget::PrintSurgeryReportActionClickedSlot()
{
    if (!Analysis())
        return;
    // Declared before the preview, so it is destroyed after the preview that points to it.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setDocName(QStringLiteral("Cephalometry surgery report"));
    // Puts the painter's origin at the corner of the paper instead of the printable area, which
    // the report's layout has to allow for.
    printer.setFullPage(true);
    QPrintPreviewDialog preview(&printer);
    preview.setObjectName("surgeryReportPreview");
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            &CephalometryTabWidget::paintRequestedPrintSurgeryReport);
    preview.resize(900, 600);
    preview.exec();
}

void CephalometryTabWidget::paintRequestedPrintSurgeryReport(QPrinter* printer)
{
    // The preview can ask for painting repeatedly, so analysis and picture are looked up afresh
    // each time instead of being kept from the opening of the dialog.
    const Cephalometry::Cephalometry* analysis = Analysis();
    Images::InternalImage* picture = CephalometryPicture();
    if (!printer || !analysis || !picture)
        return;
    const QImage* image = picture->GetImage();
    // A picture without image data still gives a report, with an empty image in its place.
    CephalometrySurgeryReport::Paint(*printer, image ? *image : QImage(), *analysis);
}

} // namespace Tovo::Components
