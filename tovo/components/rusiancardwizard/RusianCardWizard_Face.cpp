// The pages of the card's item 19, the examination of the face: the sizes and findings en face
// and in profile beside their reference drawings, and the two photos of the face, which the user
// picks among the study's pictures.

#include "tovo/components/rusiancardwizard/RusianCardWizard.h"

#include "tovo/components/GroupButton.h"
#include "tovo/components/pictures/PicturePickDialog.h"
#include "tovo/components/pictures/PictureWidget.h"
#include "tovo/components/russiancard/RussianGroupBox.h"
#include "tovo/images/InternalImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Tovo::Components {

using Studies::RusianCardData;

namespace {

// The codes of the choices of section 19 in the card's order, for the pages' own groups.
constexpr std::array<int RusianCardData::*, 9> kFaceChoiceCodes = {
    &RusianCardData::FaceSymmetry,     &RusianCardData::ChinShift,        &RusianCardData::SupramentalFold,
    &RusianCardData::LipsClosed,       &RusianCardData::GummySmile,       &RusianCardData::ProfileType,
    &RusianCardData::UpperLipPosition, &RusianCardData::LowerLipPosition, &RusianCardData::ChinPosition};

} // namespace

// Shows the face examination from the card and collects the edited sizes and choices again. The
// pages for the front view and the profile embed their sub-pages through BuildPage and store them
// through StoreChildren. Sizes live in m_FaceSizeSpins and choices in m_FaceChoiceGroups, where an
// index must mean the same thing in the Build method, the Store method and kFaceChoiceCodes.
// Photos take another path: PickPhoto puts the chosen picture into the card at once, without
// waiting for a Store call.
QWidget* RusianCardWizard::BuildItem19Page(QWidget* parent)
{
    return BuildStackPage(Item19, parent, QString::fromUtf8(u8"19. ОСМОТР ЛИЦА. КЕФАЛОМЕТРИЯ"), Children(Item19));
}

void RusianCardWizard::StoreItem19Page() { StoreChildren(Item19); }

// Returns the frame for the caller to place and hands out the picture view through the reference,
// so that PickPhoto can refresh it later. The member function given as pick runs on this wizard
// when the button is clicked.
RussianGroupBox* RusianCardWizard::AddPhotoFrame(QWidget* parent, const QImage& photo, PictureWidget*& view,
                                                 void (RusianCardWizard::*pick)())
{
    auto* frame = new RussianGroupBox(parent);
    auto* layout = new QVBoxLayout(frame);
    // The view gets a parent of its own, apart from the button, because it is fitted to its
    // parent. Placed directly in the frame, it would be fitted to an area that includes the
    // button.
    auto* area = new QWidget(frame);
    layout->addWidget(area, 5000);
    view = new PictureWidget(area);
    view->SetFitToParent(true);
    view->SetImage(photo);
    auto* button = new QPushButton(tr("Pick photo from model pictures"), frame);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, pick);
    return frame;
}

// The upper row splits evenly: sizes, drawing and the first two choices at the left, the photo at
// the right. The remaining three choices take the full width below. Sub-pages are placed by hand
// here, so a new one under 19.1 has to be added to this layout to appear, unlike in 19.2, which
// loops over its children.
QWidget* RusianCardWizard::BuildItem19_1Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item19_1, parent, QString::fromUtf8(u8"19.1. Лицо анфас:"));
    auto* layout = new QVBoxLayout(frame.box);
    auto* top = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    auto* sizesRow = new QHBoxLayout();
    auto* sizes = new QVBoxLayout();
    sizes->addWidget(BuildPage(Item19_1_1, frame.box));
    sizes->addWidget(BuildPage(Item19_1_2, frame.box));
    sizesRow->addLayout(sizes);
    auto* reference = new QWidget(frame.box);
    // The holder has no layout and so reports no size of its own; without a minimum the row could
    // squeeze the drawing away.
    reference->setMinimumSize(150, 190);
    auto* drawing = new PictureWidget(reference);
    drawing->SetFitToParent(true);
    drawing->SetImage(QImage(QStringLiteral(":/resources/rusianfacemeasure.png")));
    sizesRow->addWidget(reference, 1);
    left->addLayout(sizesRow);
    left->addWidget(BuildPage(Item19_1_3, frame.box));
    left->addWidget(BuildPage(Item19_1_4, frame.box));
    top->addLayout(left, 1);
    top->addWidget(AddPhotoFrame(frame.box, m_Card->FrontalFacePicture, m_FrontalPhotoView, &RusianCardWizard::PickPicture), 1);
    layout->addLayout(top);
    for (Entry item : {Item19_1_5, Item19_1_6, Item19_1_7})
        layout->addWidget(BuildPage(item, frame.box));
    return FinishPage(frame);
}

void RusianCardWizard::StoreItem19_1Page() { StoreChildren(Item19_1); }

// Adds a caption, a spin box and the unit as one row. The spin box is returned because the caller
// needs it to read the value back.
QSpinBox* RusianCardWizard::AddMillimetreRow(QBoxLayout* layout, QWidget* parent, const char* caption, int maximum, int value)
{
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QString::fromUtf8(caption), parent));
    auto* spin = new QSpinBox(parent);
    // The range must come before the value, as a spin box clamps to its current range, which is 0
    // to 99 by default. Set first, a width of 140 would turn into 99. A saved value above maximum
    // is clamped too: 350 with a maximum of 300 shows 300, and that is what gets stored.
    spin->setRange(0, maximum);
    spin->setValue(value);
    row->addWidget(spin);
    row->addWidget(new QLabel(QString::fromUtf8(u8"мм"), parent));
    layout->addLayout(row);
    return spin;
}

QWidget* RusianCardWizard::BuildItem19_1_1Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item19_1_1, parent, QString::fromUtf8(u8"19.1.1. Ширина лица:"));
    auto* layout = new QVBoxLayout(frame.box);
    // Slot 0 belongs to the width; the three heights follow in slots 1 to 3.
    m_FaceSizeSpins[0] = AddMillimetreRow(layout, frame.box, "zy-zy", 300, m_Card->FaceWidth);
    return FinishPage(frame);
}

void RusianCardWizard::StoreItem19_1_1Page() { m_Card->FaceWidth = m_FaceSizeSpins[0]->value(); }

QWidget* RusianCardWizard::BuildItem19_1_2Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item19_1_2, parent, QString::fromUtf8(u8"19.1.2. Высота лица:"));
    auto* layout = new QVBoxLayout(frame.box);
    const char* captions[] = {"n-me", "n-sn", "sn-me"};
    // The shift by one skips the width's slot. The caption "sn-me" has index 2, so it uses spin
    // box 3 and FaceHeights[2]; StoreItem19_1_2Page repeats the same shift.
    for (std::size_t index = 0; index < 3; ++index)
        m_FaceSizeSpins[index + 1] = AddMillimetreRow(layout, frame.box, captions[index], 1000, m_Card->FaceHeights[index]);
    return FinishPage(frame);
}

void RusianCardWizard::StoreItem19_1_2Page()
{
    for (std::size_t index = 0; index < 3; ++index)
        m_Card->FaceHeights[index] = m_FaceSizeSpins[index + 1]->value();
}

// This page and the eight choice pages after it differ in captions, card field and group index.
// The index must be the position of the same field in kFaceChoiceCodes, here 0 for FaceSymmetry,
// or the answer would be stored in another field.
QWidget* RusianCardWizard::BuildItem19_1_3Page(QWidget* parent)
{
    return BuildChoicePage(Item19_1_3, parent, u8"19.1.3. Лицо симметричное:", {u8"да", u8"нет"}, m_Card->FaceSymmetry,
                           m_FaceChoiceGroups[0]);
}

QWidget* RusianCardWizard::BuildItem19_1_4Page(QWidget* parent)
{
    return BuildChoicePage(Item19_1_4, parent, u8"19.1.4. Подбородок смещен:", {u8"вправо", u8"влево", u8"нет"},
                           m_Card->ChinShift, m_FaceChoiceGroups[1]);
}

QWidget* RusianCardWizard::BuildItem19_1_5Page(QWidget* parent)
{
    return BuildChoicePage(Item19_1_5, parent, u8"19.1.5. Выраженность надподбородочной складки:", {u8"да", u8"нет"},
                           m_Card->SupramentalFold, m_FaceChoiceGroups[2]);
}

QWidget* RusianCardWizard::BuildItem19_1_6Page(QWidget* parent)
{
    return BuildChoicePage(Item19_1_6, parent, u8"19.1.6. Губы сомкнуты:", {u8"да", u8"нет"}, m_Card->LipsClosed,
                           m_FaceChoiceGroups[3]);
}

QWidget* RusianCardWizard::BuildItem19_1_7Page(QWidget* parent)
{
    return BuildChoicePage(Item19_1_7, parent, u8"19.1.7. Симптом «десневой улыбки:", {u8"да", u8"нет"},
                           m_Card->GummySmile, m_FaceChoiceGroups[4]);
}

// The numbering runs on from the front view's pages, which use 0 to 4, so the profile's choices
// take 5 to 8.
QWidget* RusianCardWizard::BuildItem19_2_1Page(QWidget* parent)
{
    return BuildChoicePage(Item19_2_1, parent, u8"19.2.1. Тип профиля:", {u8"прямой(а)", u8"выпуклый(б)", u8"вогнутый(в)"},
                           m_Card->ProfileType, m_FaceChoiceGroups[5]);
}

QWidget* RusianCardWizard::BuildItem19_2_2Page(QWidget* parent)
{
    return BuildChoicePage(Item19_2_2, parent, u8"19.2.2. Положение верхней губы:",
                           {u8"выступает", u8"западает", u8"правильное"}, m_Card->UpperLipPosition, m_FaceChoiceGroups[6]);
}

QWidget* RusianCardWizard::BuildItem19_2_3Page(QWidget* parent)
{
    return BuildChoicePage(Item19_2_3, parent, u8"19.2.3. Положение нижней губы:",
                           {u8"выступает", u8"западает", u8"правильное"}, m_Card->LowerLipPosition, m_FaceChoiceGroups[7]);
}

QWidget* RusianCardWizard::BuildItem19_2_4Page(QWidget* parent)
{
    return BuildChoicePage(Item19_2_4, parent, u8"19.2.4. Положение подбородка:",
                           {u8"прогения", u8"ретрогения", u8"правильное"}, m_Card->ChinPosition, m_FaceChoiceGroups[8]);
}

// Picks the card's field through a pointer to member. For choice 3 that is LipsClosed, read from
// the group that BuildItem19_1_6Page made. The choice must be between 0 and 8, as neither lookup
// checks it, and its page must have been built.
void RusianCardWizard::StoreFaceChoicePage(std::size_t choice)
{
    m_Card->*kFaceChoiceCodes[choice] = ChoiceOf(m_FaceChoiceGroups[choice]);
}

// Each of these methods passes the group index that the Build method of the same item used.
void RusianCardWizard::StoreItem19_1_3Page() { StoreFaceChoicePage(0); }
void RusianCardWizard::StoreItem19_1_4Page() { StoreFaceChoicePage(1); }
void RusianCardWizard::StoreItem19_1_5Page() { StoreFaceChoicePage(2); }
void RusianCardWizard::StoreItem19_1_6Page() { StoreFaceChoicePage(3); }
void RusianCardWizard::StoreItem19_1_7Page() { StoreFaceChoicePage(4); }
void RusianCardWizard::StoreItem19_2_1Page() { StoreFaceChoicePage(5); }
void RusianCardWizard::StoreItem19_2_2Page() { StoreFaceChoicePage(6); }
void RusianCardWizard::StoreItem19_2_3Page() { StoreFaceChoicePage(7); }
void RusianCardWizard::StoreItem19_2_4Page() { StoreFaceChoicePage(8); }

QWidget* RusianCardWizard::BuildItem19_2Page(QWidget* parent)
{
    const PageFrame frame = StartPage(Item19_2, parent, QString::fromUtf8(u8"19.2. Лицо в профиль:"));
    auto* layout = new QVBoxLayout(frame.box);
    // The row is the page's from the start: a page that fails to build loses nothing.
    auto* top = new QHBoxLayout();
    layout->addLayout(top);
    // Unlike the drawing of the front view, this one stands directly in the row and is not fitted
    // to a parent. It has no stretch, so the photo beside it takes the spare width.
    auto* drawing = new PictureWidget(frame.box);
    drawing->SetImage(QImage(QStringLiteral(":/resources/rusianfacemeasure2.png")));
    top->addWidget(drawing);
    RussianGroupBox* photo =
        AddPhotoFrame(frame.box, m_Card->ProfileFacePicture, m_ProfilePhotoView, &RusianCardWizard::Pick2Picture);
    // The picture area inside the frame has no layout and asks for no height, so this minimum
    // keeps the photo from shrinking to little more than its button.
    photo->setMinimumHeight(400);
    top->addWidget(photo, 1);
    // The sub-pages follow in the order that Children returns, the same list that BuildStackPage
    // gets for the parent item.
    for (Entry item : Children(Item19_2))
        layout->addWidget(BuildPage(item, frame.box));
    return FinishPage(frame);
}

void RusianCardWizard::StoreItem19_2Page() { StoreChildren(Item19_2); }

void RusianCardWizard::PickPicture() { PickPhoto(m_Card->FrontalFacePicture, m_FrontalPhotoView); }

void RusianCardWizard::Pick2Picture() { PickPhoto(m_Card->ProfileFacePicture, m_ProfilePhotoView); }

// Works directly on the card's image, passed by reference, so a picked photo is in the card as
// soon as the dialog closes. Both photo buttons end up here, each with its own image and view.
void RusianCardWizard::PickPhoto(QImage& photo, PictureWidget* view)
{
    // The filter accepts every picture of the study, so the user can pick from all that the dialog
    // offers.
    PicturePickDialog dialog(m_Study, [](Images::InternalImage&) { return true; }, nullptr);
    dialog.setWindowTitle(tr("Pick picture"));
    dialog.setMinimumSize(300, 500);
    // The call to exec blocks until the dialog closes. Cancelling gives a null choice, which the
    // next two steps pass through.
    Images::InternalImage* chosen = dialog.exec() == QDialog::Accepted ? dialog.GetChosen() : nullptr;
    const QImage* image = chosen ? chosen->GetImage() : nullptr;
    // Cancelling, accepting without a choice and choosing an empty picture all end here, and the
    // card keeps its previous photo.
    if (!image || image->isNull())
        return;
    // QImage shares its pixels until one side changes, so this copy is cheap and yet does not
    // follow later edits of the study's picture.
    photo = *image;
    // The card is updated even when there is no view to refresh; the next build of the page then
    // shows the new photo.
    if (view)
        view->SetImage(photo);
}

} // namespace Tovo::Components
