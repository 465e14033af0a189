// The help-pictures page of the cephalometry definition editor: the spot of every landmark the
// user places on a help picture, shown to the user while placing it.
#include "tovo/components/CephalometryWizard.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryDefinitionFile.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/components/CephalometryHelpPicture.h"
#include "tovo/utils/Files.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>

namespace Tovo::Components {

namespace {

/// The built-in help pictures: right profile, left profile, frontal.
constexpr int BuiltInPictures = 3;

} // namespace

// Creates the page's widgets once. The picture and point lists stay empty until
// PrepareHelpPictures fills them. The page must already have its grid layout.
void CephalometryWizard::BuildHelpPicturesPage()
{
    QWizardPage* page = m_Pages[HelpPicturesPage];
    auto* grid = static_cast<QGridLayout*>(page->layout());
    m_ShowAll = new QPushButton(tr("Show all points"), page);
    m_ShowAll->setObjectName("showAllPoints");
    grid->addWidget(m_ShowAll, 2, 2, 2, 1, Qt::AlignRight);
    m_AddHelpPicture = new QPushButton(tr("Add help picture"), page);
    m_AddHelpPicture->setObjectName("addHelpPicture");
    m_AddHelpPicture->hide();
    grid->addWidget(m_AddHelpPicture, 3, 2, Qt::AlignRight);
    m_PictureList = new QComboBox(page);
    m_PictureList->setObjectName("helpPictures");
    grid->addWidget(m_PictureList, 4, 2, Qt::AlignRight);
    grid->addWidget(new QLabel(tr("List of points:"), page), 4, 1, Qt::AlignLeft);
    m_HelpPoints = new QListWidget(page);
    m_HelpPoints->setObjectName("helpPoints");
    grid->addWidget(m_HelpPoints, 5, 1, Qt::AlignLeft);
    m_HelpScroll = new QScrollArea(page);
    m_HelpScroll->setFrameShape(QFrame::NoFrame);
    m_HelpView = new CephalometryHelpPicture(m_HelpScroll);
    m_HelpView->setObjectName("helpPictureView");
    // The scroll area takes ownership of the view and scrolls it when the picture is larger than
    // the area.
    m_HelpScroll->setWidget(m_HelpView);
    grid->addWidget(m_HelpScroll, 5, 2);
    m_PrevHelpPoint = new QPushButton(tr("Prev point"), page);
    m_PrevHelpPoint->setObjectName("prevHelpPoint");
    m_PrevHelpPoint->hide();
    m_NextHelpPoint = new QPushButton(tr("Next point"), page);
    m_NextHelpPoint->setObjectName("nextHelpPoint");
    m_NextHelpPoint->hide();
    grid->addWidget(m_PrevHelpPoint, 6, 1);
    grid->addWidget(m_NextHelpPoint, 6, 2);

    connect(m_HelpPoints, &QListWidget::currentRowChanged, this, &CephalometryWizard::SelectFinalOnClick);
    connect(m_PictureList, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CephalometryWizard::HelpPictureChangedSlot);
    connect(m_ShowAll, &QPushButton::clicked, this, &CephalometryWizard::FinalShowAllPointsClicked);
    connect(m_AddHelpPicture, &QPushButton::clicked, this, &CephalometryWizard::AddHelpPictureButtonClicked);
    connect(m_NextHelpPoint, &QPushButton::clicked, this, &CephalometryWizard::NextPointButtonClicked);
    connect(m_PrevHelpPoint, &QPushButton::clicked, this, &CephalometryWizard::PrevPointButtonClicked);
}

// Readies the page for a visit. The pictures are entered only while their list is empty, so added
// ones survive later visits; the landmark rows are rebuilt each time from the definition.
void CephalometryWizard::PrepareHelpPictures()
{
    // Adding the first picture makes it current and sends the change signal. Without this flag
    // HelpPictureChangedSlot would move every point to picture 0 and wipe the spots of a loaded
    // definition that uses another one.
    m_FillingPictures = true;
    if (m_PictureList->count() == 0) {
        static const char* const names[BuiltInPictures] = {QT_TR_NOOP("Default right"), QT_TR_NOOP("Default left"),
                                                            QT_TR_NOOP("Default rus")};
        // m_PictureList and m_HelpPictures grow together, because an index in one is used to look
        // up the other and is stored as helpPictureId.
        for (int i = 0; i < BuiltInPictures; ++i) {
            m_PictureList->addItem(tr(names[i]));
            m_HelpPictures.emplace_back(Cephalometry::GetHelpPicturePath(i));
        }
        // A loaded definition starts on the picture its landmarks are on, which keeps their spots.
        if (const Cephalometry::CephalometryPoint* first = HelpPoint(0);
            first && first->helpPictureId > 0 && first->helpPictureId < BuiltInPictures)
            m_PictureList->setCurrentIndex(first->helpPictureId);
    }
    m_FillingPictures = false;
    {
        // The rows of an earlier visit named the points as they were then.
        const QSignalBlocker blocker(m_HelpPoints);
        // Only points with kind below 1 get a row, so a row number is not a position in the
        // definition. HelpPoint translates between them and must use the same condition.
        m_HelpPoints->clear();
        for (int i = 0; i < m_Definition->GetPointCount(); ++i)
            if (m_Definition->GetPoint(i)->kind < 1)
                m_HelpPoints->addItem(QString::fromStdWString(m_Definition->GetPoint(i)->name));
    }
    ShowChosenPicture();
    m_HelpView->setEnabled(true);
    // Marks that no landmark is being edited. Otherwise selecting the first row would make
    // SelectFinalOnClick store the view's marker into the point remembered from the earlier visit.
    m_CurrentHelpPoint = -1;
    m_HelpPoints->setCurrentRow(0);
}

// Finds the point behind a list row by counting down over the points with kind below 1. With kinds
// 0, 1, 0 and row 1, the first point lowers row to 0, the second is passed over without counting,
// and the third is returned. A negative row or one past the end gives null.
Cephalometry::CephalometryPoint* CephalometryWizard::HelpPoint(int row) const
{
    if (row < 0)
        return nullptr;
    for (int i = 0; i < m_Definition->GetPointCount(); ++i) {
        Cephalometry::CephalometryPoint* point = m_Definition->GetPoint(i);
        if (point->kind < 1 && row-- == 0)
            return point;
    }
    return nullptr;
}

// An index without a picture, such as -1 for no choice, shows an empty image.
void CephalometryWizard::ShowChosenPicture()
{
    const int index = m_PictureList->currentIndex();
    m_HelpView->SetPicture(index >= 0 && index < static_cast<int>(m_HelpPictures.size())
                               ? m_HelpPictures[static_cast<std::size_t>(index)]
                               : QImage());
}

// Stores the view's first marker as the point's spot, together with the picture it was set on.
// This is right only while the view shows that one point, so it must run before the marker is
// replaced. Without a marker the spot becomes (0, 0).
void CephalometryWizard::SaveMarker(Cephalometry::CephalometryPoint& point) const
{
    const QPoint spot = m_HelpView->markers.value(0);
    point.helpPictureId = m_PictureList->currentIndex();
    point.pictureX = spot.x();
    point.pictureY = spot.y();
}

// Puts the point's spot and symbol in the first place of the view. That marker must exist already,
// as indexing does not create it. The caller turns showAll off.
void CephalometryWizard::ShowHelpPoint(const Cephalometry::CephalometryPoint& point)
{
    ShowChosenPicture();
    m_HelpView->markers[0] = QPoint(point.pictureX, point.pictureY);
    m_HelpView->SetFirstLabel(QString::fromStdWString(point.sign));
    m_HelpView->update();
}

// Follows the selection in the point list, and saves the spot of the landmark being left.
// m_CurrentHelpPoint remembers that landmark, since the signal only carries the new row. While it
// is -1 there is nothing to save.
void CephalometryWizard::SelectFinalOnClick(int row)
{
    if (m_CurrentHelpPoint == -1) {
        m_HelpView->showAll = false;
        m_CurrentHelpPoint = row;
        if (const Cephalometry::CephalometryPoint* point = HelpPoint(row)) {
            ShowHelpPoint(*point);
        } else {
            ShowChosenPicture();
            m_HelpView->update();
        }
    } else {
        // The save comes before ShowHelpPoint, which overwrites the marker it reads from.
        if (Cephalometry::CephalometryPoint* left = HelpPoint(m_CurrentHelpPoint))
            SaveMarker(*left);
        if (const Cephalometry::CephalometryPoint* point = HelpPoint(row)) {
            ShowHelpPoint(*point);
            m_HelpView->showAll = false;
        }
        // When the selection is cleared this becomes -1, so the next selection saves nothing.
        m_CurrentHelpPoint = row;
    }
    UpdatePage();
}

// Moves the whole definition to the chosen picture, including points that have no row on this
// page. An index without a picture also hides and disables the view.
void CephalometryWizard::HelpPictureChangedSlot(int index)
{
    if (m_FillingPictures)
        return;
    // All points of a definition share one help picture.
    const bool known = index >= 0 && index < static_cast<int>(m_HelpPictures.size());
    for (int i = 0; i < m_Definition->GetPointCount(); ++i) {
        Cephalometry::CephalometryPoint& point = *m_Definition->GetPoint(i);
        // A spot only means something on the picture it was set on, so changing the picture sets
        // it to (0, 0). A point that is already on the chosen picture keeps its spot.
        if (!known || point.helpPictureId != index) {
            point.helpPictureId = index;
            point.pictureX = point.pictureY = 0;
        }
    }
    m_HelpView->setEnabled(known);
    m_HelpView->setVisible(known);
    // The landmark being edited keeps being shown, at its spot on the new picture.
    if (const Cephalometry::CephalometryPoint* current = known ? HelpPoint(m_CurrentHelpPoint) : nullptr) {
        ShowHelpPoint(*current);
    } else {
        ShowChosenPicture();
        if (!known)
            m_HelpView->SetFirstLabel(QString());
    }
    m_HelpView->update();
    UpdatePage();
}

// Shows the spots of all landmarks at once, read from the definition.
void CephalometryWizard::FinalShowAllPointsClicked()
{
    // Has to come first: clearing the selection runs SelectFinalOnClick, which stores the spot
    // being edited. Otherwise clearing the markers would lose it, and the rebuilt ones would show
    // its old place.
    m_HelpPoints->setCurrentRow(-1);
    m_HelpView->markers.clear();
    m_HelpView->labels.clear();
    for (int i = 0; i < m_Definition->GetPointCount(); ++i) {
        const Cephalometry::CephalometryPoint& point = *m_Definition->GetPoint(i);
        if (point.kind >= 1)
            continue;
        // Markers and labels are added in pairs, so the same index belongs to the same landmark.
        m_HelpView->markers.append(QPoint(point.pictureX, point.pictureY));
        m_HelpView->labels.append(QString::fromStdWString(point.sign));
    }
    m_HelpView->showAll = true;
    m_HelpView->update();
    UpdatePage();
}

// Stores the current spot and goes to the next row; on the last row it only stores. After "Show
// all points" no row is selected, so row is -1, nothing is stored, and the first landmark is
// chosen.
void CephalometryWizard::NextPointButtonClicked()
{
    const int row = m_HelpPoints->currentRow();
    Cephalometry::CephalometryPoint* point = HelpPoint(row);
    if (point)
        SaveMarker(*point);
    if (row + 1 < m_HelpPoints->count()) {
        // This already shows the next landmark through SelectFinalOnClick. It is shown again
        // below, after its picture number may have been filled in from the point before.
        m_HelpPoints->setCurrentRow(row + 1);
        Cephalometry::CephalometryPoint* following = HelpPoint(row + 1);
        if (following && following->helpPictureId == 0 && point)
            following->helpPictureId = point->helpPictureId;
        if (following)
            ShowHelpPoint(*following);
    }
    UpdatePage();
}

// Stores the current spot and goes one row back. On the first row, or with none selected, there is
// no move.
void CephalometryWizard::PrevPointButtonClicked()
{
    const int row = m_HelpPoints->currentRow();
    if (Cephalometry::CephalometryPoint* point = HelpPoint(row))
        SaveMarker(*point);
    if (row > 0) {
        m_HelpPoints->setCurrentRow(row - 1);
        if (const Cephalometry::CephalometryPoint* previous = HelpPoint(row - 1))
            ShowHelpPoint(*previous);
    }
    UpdatePage();
}

// Lets the user pick a JPEG file and makes it the picture of the definition. A cancelled dialog
// gives an empty path and changes nothing; otherwise its folder is remembered for the next dialog.
void CephalometryWizard::AddHelpPictureButtonClicked()
{
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const QString path = QFileDialog::getOpenFileName(this, tr("Add help picture"),
                                                      QString::fromStdWString(settings.GetOpenPath()),
                                                      tr("Image files (*.jpg)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    settings.SetOpenPath(Utils::GetFolder(path.toStdWString()));
    // The image is entered before its list row, so the index is known when the selection signal
    // arrives. A file that cannot be read gives a null image but still takes its place, which
    // keeps both lists in step.
    m_HelpPictures.emplace_back(path);
    m_PictureList->addItem(path);
    // Runs HelpPictureChangedSlot, which moves all points to the new picture and resets their
    // spots.
    m_PictureList->setCurrentIndex(m_PictureList->count() - 1);
}

} // namespace Tovo::Components
