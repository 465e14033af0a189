/*
 * A fixed-size form holds its own copy of a picture and gathers a name, a description and marks
 * for it. The edit slots open an editor on that copy; crop, rotation and adjustment wait for their
 * dialog and then pass through EditPicture, while calibration runs in a separate window and
 * reports back by signal. The preview is redrawn from the copy after an edit. CreatePicture
 * finally turns the form's state into a new picture object, leaving the form unchanged.
 */
#include "tovo/components/pictures/PictureInfoDialog.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ViewPictureWidget.h"
#include "tovo/components/pictures/CropPictureWidget.h"
#include "tovo/components/pictures/PictureEditWidgets.h"
#include "tovo/images/InternalImage.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <array>

namespace Tovo::Components {

namespace {

// The box the preview image is scaled into with its proportions kept: a 1000 x 500 picture becomes
// 270 x 135.
constexpr int PreviewWidth = 270;
constexpr int PreviewHeight = 370;

/// The kinds of picture of the kind slots, in slot order.
struct Kind {
    // An untranslated key: the macro in the table merely marks it for translation, and SetKind
    // translates it with tr. The context in the table has to match this class for the lookup to
    // succeed.
    const char* name;
    bool xRay;
};
// The position in the table is the meaning of a slot: ButtonN uses row N - 1, so inserting or
// moving a row changes what the existing slots choose.
constexpr std::array<Kind, 14> Kinds = {{
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Left_Profile"), false},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Left_Semi_Profile"), false},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Anfas"), false},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Smile"), false},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Right_Semi_Profile"), false},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Right_Profile"), false},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Cephalometry"), true},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Pantomogram"), true},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "PA"), true},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Maxilla"), false},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Mandible"), false},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Occlusion"), false},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Right_In_Mounth"), false},
    {QT_TRANSLATE_NOOP("Tovo::Components::PictureInfoDialog", "Left_In_Mounth"), false},
}};

/// A window of the size of its content, smaller by 100 on each side the desktop is smaller on.
QSize FittedToDesktop(const QSize& content)
{
    // Width and height are judged separately. On a desktop of 1920 x 1040, content of 3000 x 800
    // gives a window of 1820 x 800.
    const QRect desktop = QApplication::primaryScreen()->availableGeometry();
    return {desktop.width() < content.width() ? desktop.width() - 100 : content.width(),
            desktop.height() < content.height() ? desktop.height() - 100 : content.height()};
}

} // namespace

void PictureInfoDialog::LayOutEditor(QDialog& dialog, QWidget* editor)
{
    // The layout belongs to the dialog and makes the editor its child, so the editor lives until
    // the dialog is destroyed. Callers rely on this when they read the editor's values after exec
    // has returned.
    auto* layout = new QVBoxLayout(&dialog);
    auto* apply = new QPushButton(tr("Apply"), &dialog);
    auto* cancel = new QPushButton(tr("Cancel"), &dialog);
    layout->addWidget(editor);
    layout->addWidget(apply);
    layout->addWidget(cancel);
    connect(apply, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

PictureInfoDialog::PictureInfoDialog(QWidget* parent, const QImage& picture, bool last)
    : QDialog(parent), picture(picture)
{
    setWindowModality(Qt::WindowModal);
    // The children are placed by absolute coordinates, so the size must not change.
    setFixedSize(700, 500);
    setWindowTitle(tr("Picture information"));
    auto* container = new QWidget(this);
    container->setGeometry(0, 0, 700, 500);

    (new QLabel(tr("Name"), container))->setGeometry(2, 10, 100, 20);
    nameEdit = new QLineEdit(container);
    nameEdit->setGeometry(2, 30, 337, 30);
    (new QLabel(tr("Description"), container))->setGeometry(2, 60, 200, 20);
    descriptionEdit = new QTextEdit(container);
    descriptionEdit->setAcceptRichText(false);
    descriptionEdit->setGeometry(2, 80, 340, 320);
    nameLabel = new QLabel(container);
    nameLabel->setGeometry(375, 10, 300, 15);
    preview = new ViewPictureWidget(container, false, false);
    // Needs the preview widget created just above, and the picture set in the initializer list.
    ShowPicture();

    const int w = width();
    okButton = new QPushButton(QStringLiteral(" %1 ").arg(last ? tr("Finish") : tr("Next")), container);
    okButton->setGeometry(w / 4, 450, 50, 30);
    cancelButton = new QPushButton(QStringLiteral(" %1 ").arg(tr("Cancel")), container);
    // With a width of 700, OK starts at 175, Cancel at 325 and Cancel all at 475. On the last form
    // Cancel all is hidden and Cancel takes its place at 475.
    cancelButton->setGeometry(last ? static_cast<int>(w * 0.75 - 50) : static_cast<int>(w * 0.5 - 25), 450, 50, 30);
    cancelAllButton = new QPushButton(QStringLiteral(" %1 ").arg(tr("Cancel all")), container);
    cancelAllButton->setGeometry(static_cast<int>(w * 0.75 - 50), 450, 50, 30);
    cancelAllButton->setVisible(!last);
    // Replaces the width of 50 given above; buttons 120 wide at a spacing of 150 do not overlap.
    for (QPushButton* button : {okButton, cancelButton, cancelAllButton})
        button->setFixedWidth(120);
    // The name starts empty; SetName or typing enables the button.
    okButton->setEnabled(false);

    connect(okButton, &QPushButton::clicked, this, &PictureInfoDialog::OkClickSlot);
    connect(cancelButton, &QPushButton::clicked, this, &PictureInfoDialog::CancelClickSlot);
    connect(cancelAllButton, &QPushButton::clicked, this, &PictureInfoDialog::CancelAllClickSlot);
    // textEdited comes from typing and not from setText, so SetName has to update the echo and the
    // button itself.
    connect(nameEdit, &QLineEdit::textEdited, this, &PictureInfoDialog::NameTextEditedSlot);
}

PictureInfoDialog::~PictureInfoDialog()
{
    // The calibration window has no parent, so the form owns it. Deleting it deletes the viewer
    // inside it too; deleting null does nothing.
    delete calibrationWindow;
}

void PictureInfoDialog::EditPicture(const std::function<void(Images::InternalImage&)>& edit)
{
    // A temporary picture without a scene carries the edit, so the form can use the operations of
    // study pictures without adding anything to a study.
    Images::InternalImage edited(nullptr, -1);
    edited.ReplaceImage(&picture, false, nullptr, nullptr);
    edit(edited);
    // Assigning the QImage by value keeps the pixels alive after the temporary is gone. Without a
    // result the form keeps its former picture.
    if (const QImage* result = edited.GetImage())
        picture = *result;
}

std::unique_ptr<Images::InternalImage> PictureInfoDialog::CreatePicture(Geometry::Geometry* scene, bool xRay) const
{
    // The new picture gets a QImage object of its own, so the form can go on using its member. The
    // xRay used below is the parameter, which hides the member of the same name.
    auto copy = std::make_unique<QImage>(picture);
    auto created = std::make_unique<Images::InternalImage>(scene, -1);
    // The copy is taken over on success only.
    if (!created->LoadFromQImage(copy.get(), GetName().toStdWString(), GetDescription().toStdWString(), true, xRay))
        return nullptr;
    // Ownership has passed to the new picture, so the pointer must let go or the image would be
    // deleted twice. On the failure path above, the unique_ptr still frees it.
    copy.release();
    created->SetCalibrated(calibrated);
    created->SetCephalometryPicture(cephalometryPicture);
    return created;
}

void PictureInfoDialog::ShowPicture()
{
    // The geometry is set again after SetImage, so the preview ends at this place and size even if
    // that call resizes it. Scaling makes a separate image; the form's picture keeps its full
    // resolution.
    preview->setGeometry(355, 30, 300, 370);
    preview->SetImage(picture.scaled(PreviewWidth, PreviewHeight, Qt::KeepAspectRatio, Qt::FastTransformation));
    preview->setGeometry(355, 30, 300, 370);
}

void PictureInfoDialog::SetName(const QString& name)
{
    nameEdit->setText(name);
    nameLabel->setText(nameEdit->text());
    // The same rule as for typed text: an empty name cannot be confirmed with OK.
    okButton->setEnabled(!name.isEmpty());
}

void PictureInfoDialog::SetDescription(const QString& description)
{
    descriptionEdit->setPlainText(description);
    nameLabel->setText(nameEdit->text());
}

QString PictureInfoDialog::GetName() const
{
    return nameEdit->text();
}

QString PictureInfoDialog::GetDescription() const
{
    // Read as plain text, so markup typed by the user stays as literal characters.
    return descriptionEdit->toPlainText();
}

void PictureInfoDialog::OkClickSlot()
{
    accept();
}

void PictureInfoDialog::CancelClickSlot()
{
    reject();
}

void PictureInfoDialog::NameTextEditedSlot(const QString& text)
{
    nameLabel->setText(text);
    okButton->setEnabled(!text.isEmpty());
}

void PictureInfoDialog::CancelAllClickSlot()
{
    // A result of its own, different from Accepted and Rejected, lets the caller tell stopping the
    // series from skipping one picture.
    done(CancelAll);
}

void PictureInfoDialog::SetKind(int row)
{
    // The row is not checked here, so callers must pass 0 to 13; the button slots pass constants
    // in that range.
    const Kind& kind = Kinds[static_cast<std::size_t>(row)];
    xRay = kind.xRay;
    SetName(tr(kind.name));
}

// For example, Button7Clicked passes row 6, so the name becomes the translated "Cephalometry" and
// xRay becomes true.
void PictureInfoDialog::Button1Clicked() { SetKind(0); }
void PictureInfoDialog::Button2Clicked() { SetKind(1); }
void PictureInfoDialog::Button3Clicked() { SetKind(2); }
void PictureInfoDialog::Button4Clicked() { SetKind(3); }
void PictureInfoDialog::Button5Clicked() { SetKind(4); }
void PictureInfoDialog::Button6Clicked() { SetKind(5); }
void PictureInfoDialog::Button7Clicked() { SetKind(6); }
void PictureInfoDialog::Button8Clicked() { SetKind(7); }
void PictureInfoDialog::Button9Clicked() { SetKind(8); }
void PictureInfoDialog::Button10Clicked() { SetKind(9); }
void PictureInfoDialog::Button11Clicked() { SetKind(10); }
void PictureInfoDialog::Button12Clicked() { SetKind(11); }
void PictureInfoDialog::Button13Clicked() { SetKind(12); }
void PictureInfoDialog::Button14Clicked() { SetKind(13); }

void PictureInfoDialog::SetUserTag(int tag)
{
    // The tags are read at the click, so a changed setting counts from the next click on. An empty
    // tag gives an empty name, which disables OK.
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const std::wstring* tags[] = {&settings.UserPictureTag1, &settings.UserPictureTag2, &settings.UserPictureTag3,
                                  &settings.UserPictureTag4, &settings.UserPictureTag5};
    xRay = false;
    // Tags count from 1 and the array from 0, so tag must be 1 to 5.
    SetName(QString::fromStdWString(*tags[tag - 1]));
}

void PictureInfoDialog::UserButton1Clicked() { SetUserTag(1); }
void PictureInfoDialog::UserButton2Clicked() { SetUserTag(2); }
void PictureInfoDialog::UserButton3Clicked() { SetUserTag(3); }
void PictureInfoDialog::UserButton4Clicked() { SetUserTag(4); }
void PictureInfoDialog::UserButton5Clicked() { SetUserTag(5); }

void PictureInfoDialog::CalibrateButtonClick()
{
    // An earlier window is removed first, and its viewer goes with it as its child, so both
    // pointers are cleared together. With a null picture they stay null, which CalibrationDoneSlot
    // tests for.
    delete calibrationWindow;
    calibrationWindow = nullptr;
    calibrationViewer = nullptr;
    if (picture.isNull())
        return;
    calibrationWindow = new QScrollArea;
    calibrationWindow->setFrameShape(QFrame::NoFrame);
    calibrationViewer = new ViewPictureWidget(calibrationWindow, true, true);
    calibrationWindow->setWidget(calibrationViewer);
    connect(calibrationViewer, &ViewPictureWidget::CalibrationDone, this, &PictureInfoDialog::CalibrationDoneSlot);
    calibrationViewer->SetCalibrationMode(true);
    calibrationViewer->SetImage(picture);
    // Sized after SetImage, because the window takes its size from the viewer that now holds the
    // picture.
    calibrationWindow->resize(FittedToDesktop(calibrationViewer->size()));
    calibrationWindow->setWindowModality(Qt::ApplicationModal);
    // show returns at once; the result arrives later through CalibrationDone. Closing the window
    // merely hides it, and it stays allocated until the next calibration or the form's destructor.
    calibrationWindow->show();
}

void PictureInfoDialog::CalibrationDoneSlot()
{
    if (!calibrationViewer || !calibrationViewer->IsCalibrated())
        return;
    // The picture is copied out of the viewer, so it outlasts the calibration window. The two
    // flags are handed on by CreatePicture.
    picture = calibrationViewer->GetImage();
    calibrated = true;
    cephalometryPicture = calibrationViewer->IsCephalometryChecked();
    ShowPicture();
}

void PictureInfoDialog::CropButtonClick()
{
    if (!picture.isNull()) {
        QDialog dialog;
        dialog.setWindowTitle(tr("Crop picture"));
        auto* grid = new QGridLayout(&dialog);
        auto* scroll = new QScrollArea(&dialog);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* crop = new CropPictureWidget(nullptr, true);
        // setWidget makes the parentless crop widget a child of the scroll area, so it is
        // destroyed with the local dialog.
        scroll->setWidget(crop);
        auto* apply = new QPushButton(tr("Apply"), &dialog);
        auto* cancel = new QPushButton(tr("Cancel"), &dialog);
        grid->addWidget(scroll, 0, 0);
        grid->addWidget(apply, 1, 0);
        grid->addWidget(cancel, 2, 0);
        connect(apply, &QPushButton::clicked, &dialog, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
        crop->SetImage(picture);
        dialog.resize(FittedToDesktop(crop->size()));
        if (dialog.exec() == QDialog::Accepted) {
            const QRect box = crop->GetCropRect();
            EditPicture([&box](Images::InternalImage& edited) {
                // The right and bottom of a QRect are the last pixels inside it: a box at left 10
                // with width 100 passes 10 and 109.
                edited.Crop(box.left(), box.top(), box.right(), box.bottom(), false);
            });
        }
    }
    ShowPicture();
}

void PictureInfoDialog::RotateButtonClick()
{
    if (!picture.isNull()) {
        const QRect desktop = QApplication::primaryScreen()->availableGeometry();
        QDialog dialog;
        // Must come before the rotation widget is made, since that lays itself out once for the
        // dialog's size. A desktop of 1920 x 1080 gives 1440 x 810.
        dialog.setFixedSize(desktop.width() * 3 / 4, desktop.height() * 3 / 4);
        auto* rotate = new RotatePictureWidget(&dialog);
        LayOutEditor(dialog, rotate);
        rotate->SetImage(picture);
        if (dialog.exec() == QDialog::Accepted) {
            EditPicture([rotate](Images::InternalImage& edited) {
                // The chosen values are applied to the form's picture; the editor's preview is not
                // taken over. Horizontal goes before vertical here.
                edited.RotateAndMirror(rotate->GetAngle(), false, rotate->IsMirroredHorizontally(),
                                       rotate->IsMirroredVertically());
            });
        }
    }
    ShowPicture();
}

void PictureInfoDialog::AdjustmentButtonClick()
{
    if (!picture.isNull()) {
        const QRect desktop = QApplication::primaryScreen()->availableGeometry();
        QDialog dialog;
        // This dialog may be resized, because the adjustment widget places its children again in
        // resizeEvent.
        dialog.resize(desktop.width() / 2, desktop.height() / 2);
        auto* adjustments = new AdjustmentPictureWidget(&dialog);
        LayOutEditor(dialog, adjustments);
        adjustments->SetImage(picture);
        if (dialog.exec() == QDialog::Accepted) {
            EditPicture([adjustments](Images::InternalImage& edited) {
                edited.Adjust(adjustments->GetBrightness(), adjustments->GetContrast(), adjustments->GetGamma(), false);
            });
        }
    }
    // Also reached after Cancel or with a null picture, where it shows the unchanged picture
    // again.
    ShowPicture();
}

void PictureInfoDialog::AppendSlot(bool append)
{
    ApplicationSettings::Settings::Instance().SetAppendNameInPictureDialog(append);
}

} // namespace Tovo::Components
