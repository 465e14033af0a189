/*
 * Edits a copy of the study's personal-information record in a form and swaps it into the study
 * when the user confirms. LoadRecord fills the widgets and the member picture; the two photo
 * pickers change only that member as far as the record is concerned, and OkClicked gathers
 * everything into a new record and pushes the old one as an undo step. Cancelling therefore leaves
 * the record untouched, but a picture added from disc is already part of the scene by then, under
 * an undo step of its own. A missing study or record leaves nothing to load or write.
 */
#include "tovo/components/PersonalInformationDialog.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/pictures/PictureInfoDialog.h"
#include "tovo/components/pictures/PictureListView.h"
#include "tovo/components/pictures/PictureWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/studies/HistoryCommandPersonalInformation.h"
#include "tovo/images/ExternalImage.h"
#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>
#include <utility>
#include <vector>

namespace Tovo::Components {

namespace {

// The earliest date the date fields offer; it stands for "no date".
const QDate kNoDate(1900, 1, 1);

// The edit has no parent yet; the layout it is put into provides one, as for the other field
// helpers here.
QDateEdit* DateEdit(const QString& objectName)
{
    auto* edit = new QDateEdit;
    edit->setObjectName(objectName);
    edit->setMinimumDate(kNoDate);
    // Qt shows this text in place of the minimum date, so a field without a date looks blank. It
    // is a space because an empty text would switch the feature off.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setCalendarPopup(true);
    return edit;
}

// Together with DateOf this maps an invalid QDate to the minimum date and back: an unset date
// loads as 1900-01-01, shows blank and is saved as an invalid date again.
void SetDate(QDateEdit* edit, const QDate& date)
{
    edit->setDate(date.isValid() ? date : kNoDate);
}

QDate DateOf(const QDateEdit* edit)
{
    return edit->date() == kNoDate ? QDate() : edit->date();
}

QLineEdit* TextField(const QString& objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    return edit;
}

/// Labels in column 0 and their fields beside them, spanning the rest of the grid.
QGroupBox* FormBox(const QString& title, const std::vector<std::pair<QString, QWidget*>>& rows, int span)
{
    // The box owns the grid, and adding the labels and fields to the grid makes them children of
    // the box. Row i of the list becomes grid row i, and a field with span 4 covers columns 1 to
    // 4.
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        grid->addWidget(new QLabel(rows[static_cast<std::size_t>(row)].first), row, 0);
        grid->addWidget(rows[static_cast<std::size_t>(row)].second, row, 1, 1, span);
    }
    return box;
}

std::wstring FieldText(const QLineEdit* edit)
{
    return edit->text().toStdWString();
}

} // namespace

PersonalInformationDialog::PersonalInformationDialog(Studies::Study* study, bool namesRequired, bool idReadOnly,
                                                     bool hideModelPicking, QWidget* parent)
    : QDialog(parent), study(study), namesRequired(namesRequired)
{
    setWindowModality(Qt::WindowModal);
    setModal(true);
    setMinimumSize(1000, 700);
    setWindowTitle(tr("Personal information"));

    idEdit = TextField(QStringLiteral("IdEdit"));
    // The mask admits digits only. text() leaves out unfilled positions, so a shorter ID is read
    // without padding.
    idEdit->setInputMask(QStringLiteral("99999999999"));
    idEdit->setReadOnly(idReadOnly);
    nameEdit = TextField(QStringLiteral("NameEdit"));
    surnameEdit = TextField(QStringLiteral("SurnameEdit"));
    peselEdit = TextField(QStringLiteral("PeselEdit"));
    birthDateEdit = DateEdit(QStringLiteral("BirthDateEdit"));
    birthPlaceEdit = TextField(QStringLiteral("BirthPlaceEdit"));
    streetEdit = TextField(QStringLiteral("StreetEdit"));
    houseEdit = TextField(QStringLiteral("HouseEdit"));
    postCodeEdit = TextField(QStringLiteral("PostCodeEdit"));
    cityEdit = TextField(QStringLiteral("CityEdit"));
    phoneEdit = TextField(QStringLiteral("PhoneEdit"));
    emailEdit = TextField(QStringLiteral("EmailEdit"));
    noteEdit = new QTextEdit;
    noteEdit->setObjectName(QStringLiteral("NoteEdit"));
    treatmentStartEdit = DateEdit(QStringLiteral("TreatmentStartEdit"));
    treatmentEndEdit = DateEdit(QStringLiteral("TreatmentEndEdit"));
    completedBox = new QCheckBox(tr("Treatment completed"));

    auto* noteBox = new QGroupBox(tr("Note"));
    (new QVBoxLayout(noteBox))->addWidget(noteEdit);
    auto* column0 = new QVBoxLayout;
    column0->addWidget(FormBox(tr("General"),
                               {{tr("ID:"), idEdit}, {tr("Name:"), nameEdit}, {tr("Surname:"), surnameEdit},
                                {tr("PESEL:"), peselEdit}},
                               4));
    column0->addWidget(FormBox(tr("Born"), {{tr("Date:"), birthDateEdit}, {tr("Place:"), birthPlaceEdit}}, 4));
    column0->addWidget(FormBox(tr("Contact"), {{tr("Phone:"), phoneEdit}, {tr("Email:"), emailEdit}}, 4));
    column0->addWidget(noteBox);
    // The questionnaire's state, kept with the record; this edition does not show it.
    questionnaireLabel = new QLabel(tr("Questionnaire no filled yet"));
    questionnaireLabel->setObjectName(QStringLiteral("QuestionnaireLabel"));
    poolButton = new QPushButton(tr("Fill data from pool"));
    auto* questionnaireBox = new QGroupBox(tr("Questionnaire"));
    auto* questionnaireLayout = new QVBoxLayout(questionnaireBox);
    questionnaireLayout->addWidget(questionnaireLabel);
    questionnaireLayout->addWidget(poolButton);
    questionnaireBox->hide();
    column0->addWidget(questionnaireBox);

    auto* treatmentBox = FormBox(tr("Treatment"),
                                 {{tr("Treatment start"), treatmentStartEdit}, {tr("Treatment end"), treatmentEndEdit}},
                                 1);
    // FormBox builds its box on a QGridLayout, which makes the cast valid. Its two date rows take
    // grid rows 0 and 1, so the check box goes to row 2; another row in the list above would need
    // this number raised.
    static_cast<QGridLayout*>(treatmentBox->layout())->addWidget(completedBox, 2, 0, 1, 2);
    auto* column1 = new QVBoxLayout;
    column1->addWidget(FormBox(tr("Adress"),
                               {{tr("Street"), streetEdit}, {tr("House"), houseEdit}, {tr("Post code"), postCodeEdit},
                                {tr("City"), cityEdit}},
                               1));
    column1->addWidget(treatmentBox);
    // An empty filler: with its large stretch against 0 for the boxes above, it takes the spare
    // height and keeps them together at the top.
    column1->addWidget(new QWidget, 500);

    auto* photoBox = new QGroupBox(tr("Photo"));
    photoBox->setMinimumWidth(350);
    auto* photoLayout = new QVBoxLayout(photoBox);
    // The photo fills the frame it sits in, keeping its shape.
    auto* photoFrame = new QWidget;
    photoFrame->setMinimumSize(320, 400);
    photoWidget = new PictureWidget(photoFrame);
    photoWidget->SetFitToParent(true);
    modelPictureButton = new QPushButton(tr("Pick photo from model pictures"));
    discButton = new QPushButton(tr("Pick photo from disc"));
    connect(modelPictureButton, &QPushButton::clicked, this, &PersonalInformationDialog::PickPicture);
    connect(discButton, &QPushButton::clicked, this, &PersonalInformationDialog::PickPictureFromDisc);
    photoLayout->addWidget(photoFrame, 1);
    photoLayout->addWidget(modelPictureButton);
    photoLayout->addWidget(discButton);

    auto* grid = new QGridLayout;
    grid->addLayout(column0, 0, 0);
    grid->addLayout(column1, 0, 1);
    grid->addWidget(photoBox, 0, 2);

    auto* ok = new QPushButton(tr("OK"));
    auto* cancel = new QPushButton(tr("Cancel"));
    connect(ok, &QPushButton::clicked, this, &PersonalInformationDialog::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // The widgets and layouts above were made without a parent. Installing this layout on the
    // dialog and adding the others to it makes the dialog their owner.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Needs every field to exist already, and has to come before ShowPicture because it also sets
    // the photo to be shown.
    LoadRecord();
    (idReadOnly ? nameEdit : idEdit)->setFocus();
    // A hidden check box keeps the state LoadRecord gave it, so OkClicked writes the completion
    // flag back unchanged.
    if (hideModelPicking) {
        modelPictureButton->hide();
        completedBox->hide();
    }
    ShowPicture();
}

PersonalInformationDialog::~PersonalInformationDialog() = default;

// Copies the record into the widgets. Without a record they keep the state the constructor gave
// them, and picture stays null.
void PersonalInformationDialog::LoadRecord()
{
    const Studies::PersonalInformation* record = study ? study->GetPersonalInformation() : nullptr;
    if (!record)
        return;
    const auto set = [](QLineEdit* edit, const std::wstring& text) { edit->setText(QString::fromStdWString(text)); };
    set(idEdit, record->patientId);
    set(nameEdit, record->name);
    set(surnameEdit, record->surname);
    set(peselEdit, record->pesel);
    SetDate(birthDateEdit, record->birthDate);
    set(birthPlaceEdit, record->placeOfBirth);
    set(streetEdit, record->street);
    set(houseEdit, record->houseNumber);
    set(postCodeEdit, record->postCode);
    set(cityEdit, record->city);
    set(phoneEdit, record->phone);
    set(emailEdit, record->email);
    noteEdit->setPlainText(QString::fromStdWString(record->note));
    SetDate(treatmentStartEdit, record->treatmentStart);
    SetDate(treatmentEndEdit, record->treatmentEnd);
    completedBox->setChecked(record->treatmentCompleted);
    // The date is only meaningful once the questionnaire is filled. Both values are carried over
    // by OkClicked from the record, not read from these widgets.
    if (record->questionnaireFilled) {
        poolButton->setEnabled(false);
        questionnaireLabel->setText(tr("Questionnaire filed :") +
                                    record->questionnaireDate.toString(QStringLiteral("yyyy-MM-dd")));
    }
    // The dialog keeps its own QImage, so choosing another photo does not alter the record before
    // OkClicked runs.
    if (record->GetPhoto())
        picture = *record->GetPhoto();
}

// Has to follow each change of picture; the dialog passes an image to the widget nowhere else.
void PersonalInformationDialog::ShowPicture()
{
    photoWidget->SetImage(picture);
}

// Builds a complete new record from the form, swaps it with the study's and keeps the former
// content for undo. A step is pushed on every confirmed run with a record, even when no field was
// changed.
void PersonalInformationDialog::OkClicked()
{
    Studies::PersonalInformation* record = study ? study->GetPersonalInformation() : nullptr;
    if (!record) {
        accept();
        return;
    }
    // Refuses before anything is written, and the dialog stays open. Only empty texts are refused;
    // a name made of spaces counts as filled.
    if (namesRequired && (nameEdit->text().isEmpty() || surnameEdit->text().isEmpty())) {
        QMessageBox::information(this, tr("Personal information"), tr("Please fill at least name and surname fields!"));
        return;
    }
    // The swap below replaces the whole record, so every field has to be set here. One that is
    // left out would fall back to its default in the study, which matters when the record type
    // gains a field.
    auto edited = std::make_unique<Studies::PersonalInformation>();
    edited->patientId = FieldText(idEdit);
    edited->name = FieldText(nameEdit);
    edited->surname = FieldText(surnameEdit);
    edited->pesel = FieldText(peselEdit);
    edited->birthDate = DateOf(birthDateEdit);
    edited->placeOfBirth = FieldText(birthPlaceEdit);
    edited->street = FieldText(streetEdit);
    edited->houseNumber = FieldText(houseEdit);
    edited->postCode = FieldText(postCodeEdit);
    edited->city = FieldText(cityEdit);
    edited->phone = FieldText(phoneEdit);
    edited->email = FieldText(emailEdit);
    edited->note = noteEdit->toPlainText().toStdWString();
    edited->treatmentStart = DateOf(treatmentStartEdit);
    edited->treatmentEnd = DateOf(treatmentEndEdit);
    edited->treatmentCompleted = completedBox->isChecked();
    // These three have no editable widget in the form and are carried over, or the swap would lose
    // them.
    edited->questionnaireFilled = record->questionnaireFilled;
    edited->questionnaireDate = record->questionnaireDate;
    edited->selectionCode = record->selectionCode;
    // QImage compares by content, so picking a picture identical to the present photo counts as no
    // change. In that case, and when picture is null, the stored photo data is passed on as it is;
    // only a different image goes through SetPhoto. A null picture thus never erases an existing
    // photo.
    const bool samePhoto = record->GetPhoto() && picture == *record->GetPhoto();
    if (picture.isNull() || samePhoto)
        edited->SetPhotoData(record->GetPhotoData());
    else
        edited->SetPhoto(picture);
    // The study takes the edited record; the step keeps the one it had.
    record->Swap(*edited);
    auto* set = new History::HistorySet;
    // After the swap edited holds the former values, so the command must be made after it. The
    // pointer is empty once moved and must not be used below.
    set->AddCommand(new History::Studies::HistoryCommandPersonalInformation(set, study, std::move(edited)));
    History::HistoryManager::GetInstance()->PushSet(set);
    study->NotifyModified();
    accept();
}

// Lists the study's pictures in a modal chooser and takes a copy of the selected one as the photo.
// The record itself changes only when the form is confirmed.
void PersonalInformationDialog::PickPicture()
{
    const std::vector<Images::InternalImage*> pictures =
        Images::PictureListCreator::GetInternalImageList(study, false, std::wstring());
    QDialog chooser;
    chooser.setWindowTitle(tr("Pick picture"));
    chooser.setMinimumSize(300, 500);
    // The study's pictures of every model, unfiltered; no picture files.
    Images::ExternalImageList noFiles(nullptr);
    auto* view = new PictureListView(&chooser);
    view->Clear();
    view->SetExternalImageList(&noFiles);
    view->SetStudy(study);
    view->SetOnlyActiveModel(false);
    // Entries are appended in the order of pictures, so the selected index of the view can be used
    // directly on that vector.
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i)
        view->AppendPicture(i);
    view->Refresh();
    auto* apply = new QPushButton(tr("Apply"));
    auto* cancel = new QPushButton(tr("Cancel"));
    connect(apply, &QPushButton::clicked, &chooser, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &chooser, &QDialog::reject);
    auto* layout = new QGridLayout(&chooser);
    layout->addWidget(view, 0, 0);
    layout->addWidget(apply, 1, 0);
    layout->addWidget(cancel, 2, 0);
    // Cancelling yields -1, which takes the same way out as an empty selection.
    const int chosen = chooser.exec() == QDialog::Accepted ? view->GetSelectedIndex() : -1;
    // Nothing to apply without a selection.
    if (chosen < 0 || chosen >= static_cast<int>(pictures.size()))
        return;
    // A picture without an image leaves the current photo in place. copy() makes a deep copy,
    // independent of the study's picture.
    if (const QImage* image = pictures[static_cast<std::size_t>(chosen)]->GetImage()) {
        picture = image->copy();
        ShowPicture();
    }
}

// Reads an image file, lets the user describe it in PictureInfoDialog, stores it in the scene and
// then uses it as the photo. Each early return happens before the scene is touched, so a cancelled
// or failed attempt adds no picture and no undo step.
void PersonalInformationDialog::PickPictureFromDisc()
{
    Geometry::Geometry* scene = study ? study->GetGeometry(-1) : nullptr;
    if (!scene) {
        QMessageBox::critical(nullptr, tr("Error"), tr("Out of model"));
        return;
    }
    auto& settings = ApplicationSettings::Settings::Instance();
    const QStringList files = QFileDialog::getOpenFileNames(
        nullptr, tr("Add picture to the model"), QString::fromStdWString(settings.GetOpenPath()),
        tr("Image files (*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.bmp;*.tif;*.tiff;)"));
    if (files.isEmpty())
        return;
    const QFileInfo file(files.constFirst());
    // Remembered before the file is read, so the next file dialog opens in this folder even when
    // loading fails.
    settings.SetOpenPath(Utils::GetFolder(file.filePath().toStdWString()));
    QImageReader reader(file.filePath());
    // The format is found from the data and not from the extension, so a PNG file named "face.jpg"
    // still loads.
    reader.setDecideFormatFromContent(true);
    const QImage loaded = reader.read();
    if (loaded.isNull()) {
        QMessageBox::critical(nullptr, tr("Add picture to the model"),
                              tr("File load error. Format is not recognizable."));
        return;
    }
    PictureInfoDialog info(nullptr, loaded, true);
    // Only the last suffix is dropped: "scan.v2.png" suggests the name "scan.v2".
    info.SetName(file.completeBaseName());
    if (info.exec() != QDialog::Accepted)
        return;
    // release() gives up the smart pointer's ownership, so no return may be placed between the
    // null check and the hand-over to AddInternalImage, or the picture would leak.
    Images::InternalImage* stored = info.CreatePicture(scene, false).release();
    if (!stored) {
        QMessageBox::critical(this, tr("Add picture to the model"), tr("File load error"));
        return;
    }
    // One set collects the added picture and, where it applies, the change of the current image,
    // so both belong to a single undo step. It is pushed only after both have been recorded.
    auto* set = new History::HistorySet;
    scene->AddInternalImage(stored, set, false);
    // The picture has to be in the scene by now, since the index below is taken from the end of
    // the list: with three pictures before, the size is 4 and the new one has index 3.
    study->NumberPictures();
    // A photo calibrated as the cephalometry picture is the one the scene works with.
    if (stored->IsCephalometryPicture())
        scene->UpdateCurrentImage(static_cast<int>(scene->GetInternalImages().size()) - 1, true, true, set);
    History::HistoryManager::GetInstance()->PushSet(set);
    // The photo comes from the stored picture and not from the image read from the file, so the
    // form shows what the study holds.
    if (const QImage* image = stored->GetImage())
        picture = image->copy();
    ShowPicture();
    // Unlike the open path, this folder is remembered only after a picture has been added.
    settings.SetImagePath(file.absolutePath().toStdWString());
    study->UpdatePictures();
}

} // namespace Tovo::Components
