// The personal-information form on a study's record: what it shows, what its fields accept,
// and that only OK writes.

#include "tests/components/ModalAnswers.h"
#include "tests/support/ScreenshotFolder.h"
#include "tests/support/WaitUntil.h"
#include "tovo/components/PersonalInformationDialog.h"
#include "tovo/components/pictures/PictureInfoDialog.h"
#include "tovo/components/pictures/PictureListView.h"
#include "tovo/components/pictures/PictureWidget.h"
#include "tovo/components/ViewPictureWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using Tovo::Components::PersonalInformationDialog;

namespace {

QPushButton* Button(const QWidget& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST(PersonalInformationDialog, ShowsTheRecordAcceptsElevenDigitIdsAndWritesOnlyOnOk)
{
    Tovo::Studies::Study study(true);
    Tovo::Studies::PersonalInformation& record = *study.GetPersonalInformation();
    record.name = L"Anna";
    record.surname = L"Nowak";
    record.city = L"Kraków";
    record.note = L"Allergic to latex";
    record.birthDate = QDate(1980, 3, 2);
    QImage photo(40, 60, QImage::Format_ARGB32);
    photo.fill(QColor(200, 120, 90));
    record.SetPhoto(photo);

    {
        PersonalInformationDialog dialog(&study, false, false, true, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Personal information");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("NameEdit")->text(), "Anna");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("CityEdit")->text(), "Kraków");
        EXPECT_EQ(dialog.findChild<QTextEdit*>("NoteEdit")->toPlainText(), "Allergic to latex");
        EXPECT_EQ(dialog.findChild<QDateEdit*>("BirthDateEdit")->date(), QDate(1980, 3, 2));
        EXPECT_FALSE(dialog.GetPicture().isNull());
        // The 40 x 60 photo fills its frame (at least 320 x 400) with its shape kept.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        Tovo::Components::PictureWidget* photoWidget = dialog.GetPhotoWidget();
        const QSize frame = photoWidget->parentWidget()->size();
        const QImage shown = photoWidget->GetImage();
        EXPECT_EQ(photoWidget->size(), frame);
        EXPECT_TRUE(shown.width() == frame.width() || shown.height() == frame.height());
        EXPECT_LE(shown.width(), frame.width());
        EXPECT_LE(shown.height(), frame.height());
        EXPECT_NEAR(shown.height() * 40.0 / 60.0, shown.width(), 1.0);
        EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), QColor(200, 120, 90).rgb());
        EXPECT_FALSE(Button(dialog, "Pick photo from model pictures")->isVisible()) << "hidden when asked";

        QLineEdit* id = dialog.findChild<QLineEdit*>("IdEdit");
        id->setFocus();
        id->setCursorPosition(0);
        QTest::keyClicks(id, "12ab345678901234");
        EXPECT_EQ(id->text(), "12345678901") << "digits only, at most eleven";

        dialog.findChild<QLineEdit*>("NameEdit")->setText("Ania");
        EXPECT_TRUE(dialog.grab().save(Tovo::Test::ScreenshotFolder("tests/components/SettingsDialogsTest-screenshots") +
                                       "/personal_information.png"));
        Button(dialog, "Cancel")->click();
    }
    EXPECT_EQ(record.name, L"Anna") << "Cancel writes nothing";
    EXPECT_EQ(record.patientId, L"");

    {
        // From the pictures tab the names are optional.
        PersonalInformationDialog dialog(&study, false, false, true, nullptr);
        dialog.findChild<QLineEdit*>("NameEdit")->clear();
        dialog.findChild<QLineEdit*>("SurnameEdit")->clear();
        Button(dialog, "OK")->click();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    }
    EXPECT_EQ(record.name, L"");
    EXPECT_EQ(record.city, L"Kraków");
    EXPECT_EQ(record.birthDate, QDate(1980, 3, 2));
    ASSERT_NE(record.GetPhoto(), nullptr);
    EXPECT_EQ(record.GetPhoto()->size(), QSize(40, 60)) << "the photo stays when no other was picked";
}

/// A solid picture of the colour.
QImage Solid(int width, int height, const QColor& colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

/// Whether the picture's centre has the colour, to the rounding of its JPEG bytes.
bool CentreIs(const QImage& picture, const QColor& colour)
{
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return std::abs(centre.red() - colour.red()) <= 8 && std::abs(centre.green() - colour.green()) <= 8 &&
        std::abs(centre.blue() - colour.blue()) <= 8;
}

std::vector<std::wstring> PictureNames(const Tovo::Studies::Study& study)
{
    std::vector<std::wstring> names;
    for (Tovo::Images::InternalImage* picture :
         Tovo::Images::PictureListCreator::GetInternalImageList(&study, false, std::wstring()))
        names.push_back(picture->GetName());
    return names;
}

// The questionnaire's state, in a box this edition does not show: when it was filled, the pool
// button is off and the label names the day; else the label says it is not filled yet.
TEST(PersonalInformationDialog, TheHiddenQuestionnaireBoxTellsWhetherAndWhenItWasFilled)
{
    Tovo::Studies::Study study(true);
    Tovo::Studies::PersonalInformation& record = *study.GetPersonalInformation();
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled);
        record.questionnaireFilled = filled;
        record.questionnaireDate = QDate(2024, 11, 5);
        PersonalInformationDialog dialog(&study, false, false, true, nullptr);
        dialog.show();
        auto* label = dialog.findChild<QLabel*>("QuestionnaireLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), filled ? "Questionnaire filed :2024-11-05" : "Questionnaire no filled yet");
        QPushButton* pool = Button(dialog, "Fill data from pool");
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->isEnabled(), !filled);
        EXPECT_FALSE(label->isVisible()) << "the box is hidden";
        auto* box = qobject_cast<QGroupBox*>(label->parentWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), "Questionnaire");
    }
}

// A photo calibrated in its information form as the cephalometry picture joins the study
// calibrated and marked, as the scene's current picture, all in the one undo step.
TEST(PersonalInformationDialog, APhotoCalibratedAsTheCephalometryPictureBecomesTheScenesCurrentPicture)
{
    using namespace Tovo::Test;
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    Tovo::Studies::Study study(true);
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    const int currentBefore = scene->GetParameters().currentImageIndex;
    PersonalInformationDialog dialog(&study, false, false, false, nullptr);
    dialog.show();
    QTemporaryDir files;
    const QString ceph = files.filePath("ceph.png");
    ASSERT_TRUE(Solid(200, 120, Qt::gray).save(ceph));
    ModalAnswers answers({ChooseFile(ceph), [](QWidget* form) {
                              auto* info = qobject_cast<Tovo::Components::PictureInfoDialog*>(form);
                              ASSERT_NE(info, nullptr);
                              info->CalibrateButtonClick();
                              Tovo::Components::ViewPictureWidget* viewer = info->GetCalibrationViewer();
                              ASSERT_NE(viewer, nullptr);
                              QWidget* canvas = viewer->findChild<QScrollArea*>()->widget();
                              QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(40, 60));
                              QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(140, 60));
                              viewer->findChild<QSpinBox*>()->setValue(20);
                              viewer->findChild<QCheckBox*>()->setChecked(true);
                              ButtonText(viewer, "Calibrate")->click();
                              ButtonText(viewer, "Ok")->click();
                              ButtonText(form, " Finish ")->click();
                          }});
    Button(dialog, "Pick photo from disc")->click();
    ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
    ASSERT_EQ(scene->GetInternalImages().size(), 1u);
    const Tovo::Images::InternalImage* added = scene->GetInternalImages().front();
    EXPECT_TRUE(added->IsCalibrated());
    EXPECT_TRUE(added->IsCephalometryPicture());
    EXPECT_EQ(scene->GetParameters().currentImageIndex, 0);
    history->Undo();
    EXPECT_TRUE(scene->GetInternalImages().empty());
    EXPECT_EQ(scene->GetParameters().currentImageIndex, currentBefore);
    Button(dialog, "Cancel")->click();
}

TEST(PersonalInformationDialog, ThePhotoComesFromAStudyPictureOrFromAFileThatJoinsTheStudyAsOneStep)
{
    using namespace Tovo::Test;
    Tovo::History::HistoryManager* history = Tovo::History::HistoryManager::GetInstance();
    history->ClearHistory();
    Tovo::Studies::Study study(true);
    Tovo::Geometry::Geometry* scene = study.GetActiveGeometry();
    for (const auto& [name, colour] : {std::pair{L"front", QColor(Qt::red)}, std::pair{L"profile", QColor(Qt::blue)}}) {
        auto* picture = new Tovo::Images::InternalImage(scene, -1);
        const QImage solid = Solid(30, 20, colour);
        ASSERT_TRUE(picture->LoadFromQImage(new QImage(solid), name, L"", false, false));
        scene->AddInternalImage(picture, nullptr, false);
    }
    study.NumberPictures();
    history->ClearHistory();

    PersonalInformationDialog dialog(&study, false, false, false, nullptr);
    dialog.show();
    {
        // The second picture, chosen in the list of the study's pictures.
        ModalAnswers answers({[](QWidget* chooser) {
            auto* view = chooser->findChild<Tovo::Components::PictureListView*>();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->GetCellCount(), 2);
            view->Select(1, false);
            EXPECT_TRUE(chooser->grab().save(Tovo::Test::ScreenshotFolder("tests/components/SettingsDialogsTest-screenshots") +
                                             "/pick_picture.png"));
            ButtonText(chooser, "Apply")->click();
        }});
        Button(dialog, "Pick photo from model pictures")->click();
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
    }
    EXPECT_EQ(dialog.GetPicture().size(), QSize(30, 20));
    EXPECT_TRUE(CentreIs(dialog.GetPicture(), Qt::blue));
    {
        ModalAnswers answers({[](QWidget* chooser) { ButtonText(chooser, "Cancel")->click(); }});
        Button(dialog, "Pick photo from model pictures")->click();
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
    }
    EXPECT_TRUE(CentreIs(dialog.GetPicture(), Qt::blue)) << "Cancel keeps the photo";
    EXPECT_FALSE(history->CanUndo()) << "choosing a study picture adds nothing";

    QTemporaryDir files;
    const QString smile = files.filePath("smile.png");
    ASSERT_TRUE(Solid(16, 24, Qt::green).save(smile));
    {
        // The file's name is offered and can be changed before the picture joins the study.
        QString offered;
        ModalAnswers answers({ChooseFile(smile), [&offered](QWidget* form) {
                                  auto* info = qobject_cast<Tovo::Components::PictureInfoDialog*>(form);
                                  ASSERT_NE(info, nullptr);
                                  offered = info->GetName();
                                  info->SetName("Smile, front");
                                  ButtonText(form, " Finish ")->click();
                              }});
        Button(dialog, "Pick photo from disc")->click();
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
        EXPECT_EQ(offered, "smile");
    }
    EXPECT_EQ(PictureNames(study), (std::vector<std::wstring>{L"front", L"profile", L"Smile, front"}));
    EXPECT_EQ(dialog.GetPicture().size(), QSize(16, 24));
    EXPECT_TRUE(CentreIs(dialog.GetPicture(), Qt::green));

    const QString broken = files.filePath("broken.png");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    {
        QString text;
        ModalAnswers answers({ChooseFile(broken), Click(QMessageBox::Ok, &text)});
        Button(dialog, "Pick photo from disc")->click();
        ASSERT_TRUE(WaitUntil([&] { return answers.AllUsed(); }));
        EXPECT_EQ(text, "File load error. Format is not recognizable.");
    }
    EXPECT_EQ(PictureNames(study).size(), 3u);

    // Cancelling the form keeps the added picture, which is one undo step of its own.
    Button(dialog, "Cancel")->click();
    EXPECT_EQ(study.GetPersonalInformation()->GetPhoto(), nullptr);
    ASSERT_TRUE(history->CanUndo());
    history->Undo();
    EXPECT_EQ(PictureNames(study), (std::vector<std::wstring>{L"front", L"profile"}));
    EXPECT_FALSE(history->CanUndo());
    history->ClearHistory();
}

} // namespace
