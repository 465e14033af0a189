// The card tab on the sample study, played as a user: the card wizard opened from the tab, walked
// with its buttons and tree, a photo picked among the study's pictures, a code picked from the
// list, the unfilled-only switch; then the study saved and opened again with the same card, and
// the patient's names kept where the card leaves them empty. The cephalometry report: only the
// complete cephalograms meant for the card are offered, the chosen one's report is written beside
// the study and read back (its values against an independent computation, its landmarks drawn
// where they lie on the picture), and no report without a cephalogram or choice.

#include "tests/components/OpenedFiles.h"
#include "tests/components/SampleStudyFixture.h"
#include "tests/support/CountingStudyObserver.h"
#include "tests/support/Poppler.h"
#include "tests/support/PythonReference.h"
#include "tests/support/TestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/components/ColorPickWidget.h"
#include "tovo/components/pictures/PictureListView.h"
#include "tovo/components/rusiancardwizard/RusianCardWizard.h"
#include "tovo/components/tabwidgets/RusianPluginTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/studies/Study.h"
#include "tovo/studies/StudyObserver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace RusianPluginTabTestCases {

using namespace Tovo;
using Components::RusianCardWizard;
using Test::SampleStudyFixture;
using Studies::RusianCardData;

QString U(const char* text) { return QString::fromUtf8(text); }

/// Runs act on the next modal window of type T once it is on show (while its exec runs).
template <typename T> void WhenModal(std::function<void(T*)> act)
{
    QTimer::singleShot(0, [act] {
        T* window = nullptr;
        const bool shown = QTest::qWaitFor([&window] {
            window = qobject_cast<T*>(QApplication::activeModalWidget());
            return window && window->isVisible();
        });
        EXPECT_TRUE(shown) << "no modal " << T::staticMetaObject.className();
        if (!shown)
            return;
        act(window);
        // A scenario that stopped early leaves no window waiting for an answer.
        if (window->isVisible()) {
            ADD_FAILURE() << "left open: " << window->windowTitle().toStdString();
            window->reject();
        }
    });
}

void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2)); }

QAbstractButton* Button(QWidget* window, const QString& text)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

void Choose(RusianCardWizard* wizard, RusianCardWizard::Entry entry)
{
    QTreeWidget* tree = wizard->ItemTree();
    QTreeWidgetItem* item = wizard->TreeEntry(entry);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
    EXPECT_EQ(tree->currentItem(), item) << item->text(0).toStdString();
}

class RusianPluginTabTest : public SampleStudyFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        LoadSample(Ct::Folder, false);
        ASSERT_NE(study->GetActiveGeometry(), nullptr);
        study->GetPersonalInformation()->name = L"Анна";
        study->GetPersonalInformation()->surname = L"Иванова";
        tab = std::make_unique<Components::RusianPluginTabWidget>(QStringLiteral("Card"), nullptr, Qt::WindowFlags());
        tab->setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        tab->SetStudy(study.get());
        tab->SetControlsEnabled(true);
        tab->show();
    }
    void TearDown() override
    {
        tab.reset();
        History::HistoryManager::GetInstance()->ClearHistory();
        study.reset();
    }

    /// A picture of one colour kept with the study's active scene.
    QImage AddPicture(const QColor& colour)
    {
        QImage picture(48, 32, QImage::Format_ARGB32);
        picture.fill(colour);
        const QString path = folder.filePath(colour.name().mid(1) + QStringLiteral(".png"));
        EXPECT_TRUE(picture.save(path));
        auto* image = new Images::InternalImage(nullptr);
        EXPECT_TRUE(image->LoadFromFile(path.toStdWString(), L"photo", L""));
        study->GetActiveGeometry()->AddInternalImage(image, nullptr, true);
        study->NumberPictures();
        return picture;
    }
    RusianCardData* Card() const { return study->GetActiveGeometry()->GetRusianCardData(); }
    void Screenshot(QWidget* window, const QString& name) const { Screenshot(window->grab().toImage(), name); }
    void Screenshot(const QImage& shot, const QString& name) const
    {
        const QString shots = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/RussianCardTabTest-screenshots");
        QDir().mkpath(shots);
        EXPECT_TRUE(shot.save(shots + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    QTemporaryDir folder;
    std::unique_ptr<Components::RusianPluginTabWidget> tab;
};

TEST_F(RusianPluginTabTest, CardFilledThroughTheWizardIsSavedAndOpensAgainEqual)
{
    AddPicture(Qt::blue);
    // The photo is the last of the study's pictures.
    const QImage photo = AddPicture(QColor(200, 40, 40));
    ASSERT_EQ(Card(), nullptr);

    WhenModal<RusianCardWizard>([this, photo](RusianCardWizard* wizard) {
        wizard->setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        // The patient's names are in the new card and its title.
        EXPECT_TRUE(wizard->windowTitle().contains(U(u8"Иванова Анна"))) << wizard->windowTitle().toStdString();

        // The arrow buttons, left to right: previous topic, previous item, next item, next topic.
        auto arrows = wizard->findChildren<QPushButton*>();
        const QScrollArea* pages = wizard->findChild<QScrollArea*>();
        arrows.erase(std::remove_if(arrows.begin(), arrows.end(), [pages](QPushButton* b) { return pages->isAncestorOf(b); }),
                     arrows.end());
        std::sort(arrows.begin(), arrows.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
        ASSERT_EQ(arrows.size(), 4);
        Click(arrows[3]);
        EXPECT_EQ(wizard->ItemTree()->currentItem(), wizard->TreeEntry(RusianCardWizard::PassportPart));
        Click(arrows[2]);
        EXPECT_EQ(wizard->ItemTree()->currentItem(), wizard->TreeEntry(RusianCardWizard::Item1));
        // The first name emptied and a patronymic typed.
        const QList<QLineEdit*> names = wizard->CurrentPage()->findChildren<QLineEdit*>();
        ASSERT_GE(names.size(), 3);
        names[1]->clear();
        names[2]->setText(U(u8"Петровна"));
        Click(arrows[2]);
        Click(Button(wizard->CurrentPage(), U(u8"жен. - 2")));

        // The photo en face picked among the study's pictures: the second cell.
        Choose(wizard, RusianCardWizard::Item19_1);
        WhenModal<QDialog>([](QDialog* picker) {
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("Pick picture"));
            auto* list = picker->findChild<Components::PictureListView*>();
            ASSERT_NE(list, nullptr);
            // The sample study's own pictures, then the two added here: the last is the photo.
            ASSERT_GE(list->GetCellCount(), 2);
            QTest::mouseClick(list->GetCell(list->GetCellCount() - 1), Qt::LeftButton);
            Click(Button(picker, QStringLiteral("Apply")));
        });
        Click(Button(wizard->CurrentPage(), QStringLiteral("Pick photo from model pictures")));
        EXPECT_EQ(wizard->Card()->FrontalFacePicture.convertToFormat(QImage::Format_RGB32),
                  photo.convertToFormat(QImage::Format_RGB32));
        Screenshot(wizard, QStringLiteral("face_with_photo"));

        // Two codes picked into the external cause.
        Choose(wizard, RusianCardWizard::Item24);
        auto* codes = wizard->CurrentPage()->findChild<QComboBox*>();
        ASSERT_NE(codes, nullptr);
        codes->setCurrentIndex(15);
        EXPECT_EQ(codes->currentText(), U(u8"Выбрать"));
        codes->setCurrentIndex(1);

        // Only the items still to fill: the sex is filled, the date of birth is not.
        auto* unfilled = Button(wizard, U(u8"Показать только незаполненные"));
        Click(unfilled);
        EXPECT_TRUE(wizard->TreeEntry(RusianCardWizard::Item2)->isHidden());
        EXPECT_FALSE(wizard->TreeEntry(RusianCardWizard::Item3)->isHidden());
        Screenshot(wizard, QStringLiteral("unfilled_only"));
        // Closing the window keeps what was entered.
        wizard->reject();
    });
    Click(Button(tab.get(), tab->tr("Fill in the medical card")));

    RusianCardData* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Surname, L"Иванова");
    EXPECT_EQ(card->FirstName, L"");
    EXPECT_EQ(card->Patronymic, L"Петровна");
    EXPECT_EQ(card->Sex, 2);
    EXPECT_EQ(card->ExternalCause, L"\nK07.2 Аномалии соотношений зубных дуг\nK00.0 Адентия");
    // The card's names are the patient's after the wizard, the first name cleared there included.
    EXPECT_EQ(study->GetPersonalInformation()->name, L"");
    EXPECT_EQ(study->GetPersonalInformation()->surname, L"Иванова");
    EXPECT_TRUE(study->IsModified());

    study->SetSavePath(folder.filePath(QStringLiteral("card")).toStdWString(), nullptr, true);
    ASSERT_TRUE(study->SaveStudyFile());
    Studies::Study reopened(false);
    reopened.SetStudyToLoad(study->GetSavePath(), nullptr);
    ASSERT_TRUE(reopened.Load(nullptr));
    ASSERT_EQ(reopened.GetGeometryCount(), study->GetGeometryCount());
    const int active = static_cast<int>(study->GetActiveGeometryIndex());
    const RusianCardData* again = reopened.GetGeometry(active)->GetRusianCardData();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Surname, card->Surname);
    EXPECT_EQ(again->Patronymic, card->Patronymic);
    EXPECT_EQ(again->Sex, card->Sex);
    EXPECT_EQ(again->ExternalCause, card->ExternalCause);
    EXPECT_EQ(again->FrontalFacePicture.convertToFormat(QImage::Format_RGB32),
              photo.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(again->ProfileFacePicture.isNull());
}

// "Apply" without a chosen picture and "Cancel" leave the photo as it was.
TEST_F(RusianPluginTabTest, PickerChangesThePhotoOnlyWhenAPictureIsApplied)
{
    AddPicture(Qt::green);
    auto* card = new RusianCardData();
    card->ProfileFacePicture = QImage(5, 5, QImage::Format_ARGB32);
    card->ProfileFacePicture.fill(Qt::black);
    study->GetActiveGeometry()->SetRusianCardData(card);
    const QImage before = card->ProfileFacePicture;

    WhenModal<RusianCardWizard>([](RusianCardWizard* wizard) {
        Choose(wizard, RusianCardWizard::Item19_2);
        for (const char* answer : {"Apply", "Cancel"}) {
            WhenModal<QDialog>([answer](QDialog* picker) {
                EXPECT_FALSE(picker->findChild<Components::PictureListView*>()->HasSelection());
                Click(Button(picker, QString::fromLatin1(answer)));
            });
            Click(Button(wizard->CurrentPage(), QStringLiteral("Pick photo from model pictures")));
        }
        wizard->accept();
    });
    Click(Button(tab.get(), tab->tr("Fill in the medical card")));
    EXPECT_EQ(Card(), card); // the scene keeps its record
    EXPECT_EQ(card->ProfileFacePicture, before);
    EXPECT_TRUE(card->FrontalFacePicture.isNull());
}

TEST_F(RusianPluginTabTest, WithoutAStudyTheCardIsNotOpenedAndColoursAreKeptForTheRun)
{
    tab->SetStudy(nullptr);
    tab->BeginFillCardClickedSlot();
    tab->GenerateCardPDF();
    tab->GenerateMeasurementPDF();
    tab->GenerateCefalometryPDF();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Card(), nullptr);

    auto& settings = ApplicationSettings::Settings::Instance();
    const QColor kept[] = {settings.cardFilledColor, settings.cardNotFilledColor, settings.cardPartlyFilledColor,
                           settings.cardNotApplicableColor};
    auto swatches = tab->findChildren<Components::ColorPickWidget*>();
    ASSERT_EQ(swatches.size(), 4);
    const QColor colours[] = {QColor(0, 255, 0), QColor(255, 0, 0), QColor(255, 165, 0), QColor(0, 255, 255)};
    for (int index = 0; index < 4; ++index)
        swatches[index]->SetColor(colours[index].red(), colours[index].green(), colours[index].blue());
    tab->SaveColors();
    EXPECT_EQ(settings.cardFilledColor, colours[0]);
    EXPECT_EQ(settings.cardNotFilledColor, colours[1]);
    EXPECT_EQ(settings.cardPartlyFilledColor, colours[2]);
    EXPECT_EQ(settings.cardNotApplicableColor, colours[3]);
    for (int index = 0; index < 4; ++index)
        swatches[index]->SetColor(kept[index].red(), kept[index].green(), kept[index].blue());
    tab->SaveColors();
    tab->SetControlsEnabled(false);
    for (QWidget* control : tab->widget()->findChildren<QWidget*>())
        EXPECT_FALSE(control->isEnabled());
}

const QString FixtureDefinition = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/cephalometry/fixture_definition.xml");
const QString Reference = QStringLiteral(VELISTRA_SOURCE_DIR "/tests/cephalometry/cephalometry_reference.py");

/// The free landmarks of the fixture definition placed on a 400 x 320 cephalogram (landmark ->
/// y, z in the picture plane): a profile facing to the right, Nasion (drawn orange) at index 1.
const std::map<int, std::pair<float, float>> Landmarks = {
    {0, {20.0f, 20.0f}},  {1, {-25.0f, 22.0f}}, {2, {-22.0f, 0.0f}},   {3, {-18.0f, -20.0f}}, {4, {35.0f, 12.0f}},
    {5, {-15.0f, 13.0f}}, {6, {-14.0f, -35.0f}}, {7, {25.0f, -22.0f}}, {8, {-17.0f, -30.0f}},
};
const QColor PictureColour(40, 90, 160);

class CephalometryReportTest : public RusianPluginTabTest
{
protected:
    void SetUp() override
    {
        RusianPluginTabTest::SetUp();
        QLocale::setDefault(QLocale::c());
        study->AddObserver(&watch);
        study->SetSavePath(folder.filePath(QStringLiteral("patient")).toStdWString(), nullptr, true);
        ASSERT_TRUE(study->SaveStudyFile());
        report = QFileInfo(QString::fromStdWString(study->GetStudyPath())).absolutePath() +
                 QStringLiteral("/patient_cefalometry.pdf");
    }
    void TearDown() override
    {
        RusianPluginTabTest::TearDown();
        QLocale::setDefault(savedLocale);
    }

    /// A cephalogram of the active scene analysed with the fixture definition (meant for the card
    /// when forCard), its landmarks placed except the one at missing.
    Images::InternalImage* AddCephalogram(bool forCard, int missing = -1)
    {
        QByteArray xml;
        QFile fixture(FixtureDefinition);
        EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
        xml = fixture.readAll();
        xml.replace("UseR=\"0\"", forCard ? "UseR=\"1\"" : "UseR=\"0\"");
        const QString definition = folder.filePath(QStringLiteral("definition%1.xml").arg(forCard));
        QFile file(definition);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        file.close();

        QImage cephalogram(400, 320, QImage::Format_RGB32);
        cephalogram.fill(PictureColour);
        auto copy = std::make_unique<QImage>(cephalogram);
        auto* picture = new Images::InternalImage(study->GetActiveGeometry(), -1);
        EXPECT_TRUE(picture->LoadFromQImage(copy.get(), L"Lateral " + std::to_wstring(++cephalograms), L"", false, false));
        copy.release();
        picture->SetCalibrated(true);
        auto* analysis = new Cephalometry::Cephalometry(study->GetActiveGeometry());
        EXPECT_NE(analysis->Load(definition.toStdWString()), Cephalometry::DefinitionStatus::Unopened);
        for (int i = 0; i < analysis->GetPointCount(); ++i) {
            Cephalometry::CephalometryPoint* point = analysis->GetPoint(i);
            const auto at = Landmarks.find(i);
            if (at != Landmarks.end())
                point->position = Math::Point(0.0f, at->second.first, at->second.second);
            point->placed = i != missing;
        }
        picture->SetCephalometry(analysis);
        study->GetActiveGeometry()->AddInternalImage(picture, nullptr, true);
        study->NumberPictures();
        return picture;
    }
    /// The position of the picture in the study's list of every model.
    int ListPosition(const Images::InternalImage* picture) const
    {
        const auto pictures = Images::PictureListCreator::GetInternalImageList(study.get(), false, std::wstring());
        return static_cast<int>(std::find(pictures.begin(), pictures.end(), picture) - pictures.begin());
    }
    void PressReportButton() { Click(Button(tab.get(), tab->tr("Print the cephalometry report"))); }

    Tovo::Test::CountingStudyObserver watch;
    QString report;
    QLocale savedLocale;
    int cephalograms = 0;
};

/// The fixture definition's function values for the landmarks, from the reference script; NaN
/// where a value cannot be computed.
std::vector<double> ReferenceValues()
{
    QJsonObject landmarks;
    for (const auto& [index, yz] : Landmarks)
        landmarks[QString::number(index)] = QJsonArray{yz.first, yz.second};
    const QJsonArray answers = Tovo::Test::RunPythonReference(
        Reference, QJsonArray{QJsonObject{{"definition", FixtureDefinition}, {"landmarks", landmarks}}});
    std::vector<double> values;
    for (const QJsonValue& value : answers.at(0).toObject()["values"].toArray())
        values.push_back(value.isNull() ? std::nan("") : value.toDouble());
    return values;
}

TEST_F(CephalometryReportTest, OnlyTheCompleteCardCephalogramIsOfferedAndItsReportIsWritten)
{
    Images::InternalImage* chosen = AddCephalogram(true);
    AddCephalogram(true, 4); // Porion not placed
    AddCephalogram(false);
    Tovo::Test::OpenedFiles opened;
    const int before = watch.pictures;

    WhenModal<QDialog>([this, chosen](QDialog* dialog) {
        EXPECT_EQ(dialog->parentWidget(), tab.get());
        EXPECT_EQ(dialog->size(), QSize(300, 500));
        auto* list = dialog->findChild<Components::PictureListView*>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCellCount(), 1);
        EXPECT_EQ(list->GetCell(0)->GetPictureNumber(), ListPosition(chosen));
        QTest::mouseClick(list->GetCell(0), Qt::LeftButton);
        Screenshot(dialog, QStringLiteral("cephalogram_choice"));
        Click(Button(dialog, QStringLiteral("Apply")));
    });
    Screenshot(tab.get(), QStringLiteral("card_tab"));
    PressReportButton();
    EXPECT_GT(watch.pictures, before);
    ASSERT_TRUE(QFileInfo::exists(report)) << report.toStdString();
    EXPECT_EQ(opened.opened, QStringList{report});

    // The values of the analysis against the reference computation, each in its row.
    const QString text = Tovo::Test::RunPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), report, QStringLiteral("-")});
    ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) runs";
    const QString kept = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/RussianCardTabTest-screenshots/cephalometry_report.pdf");
    QFile::remove(kept);
    QFile::copy(report, kept);
    EXPECT_TRUE(text.contains(QStringLiteral("Иванова Анна"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Lateral 1"))) << text.toStdString();
    const std::vector<double> values = ReferenceValues();
    const Cephalometry::Cephalometry& analysis = *chosen->GetCephalometry();
    ASSERT_EQ(static_cast<int>(values.size()), analysis.GetFunctionCount());
    for (int i = 0; i < analysis.GetFunctionCount(); ++i) {
        const Cephalometry::CephalometryFunction& function = *analysis.GetFunction(i);
        if (function.task == 7)
            continue;
        const QString expected = std::isnan(values[static_cast<std::size_t>(i)])
                                     ? QStringLiteral("undefined")
                                     : QString::number(values[static_cast<std::size_t>(i)], 'f', 2);
        const QRegularExpression row(QRegularExpression::escape(QString::fromStdWString(function.name)) +
                                     QStringLiteral(".*\\s") + QRegularExpression::escape(expected) + QStringLiteral("\\s"));
        EXPECT_TRUE(text.contains(row)) << QString::fromStdWString(function.name).toStdString() << " "
                                        << expected.toStdString();
    }

    // The cephalogram on the first page with Nasion (orange) where it lies on the picture: the
    // picture's centre is the plane's origin, 4 pixels a millimetre, y to the left, z upwards.
    const QImage page = Tovo::Test::PdfPage(report, 1, 150);
    ASSERT_FALSE(page.isNull());
    Screenshot(page, QStringLiteral("cephalometry_report"));
    const QRect box = Tovo::Test::BoxOf(page, PictureColour);
    ASSERT_GT(box.width(), page.width() / 2);
    EXPECT_NEAR(static_cast<double>(box.height()) / box.width(), 320.0 / 400.0, 0.02);
    const auto orangeNear = [&](float y, float z) {
        const QPointF at(box.left() + (200.0 - 4.0 * y) / 400.0 * box.width(), box.top() + (160.0 - 4.0 * z) / 320.0 * box.height());
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = page.pixelColor(at.toPoint() + QPoint(dx, dy));
                if (c.red() > 200 && c.green() > 90 && c.green() < 170 && c.blue() < 60)
                    return true;
            }
        return false;
    };
    const auto nasion = Landmarks.at(1);
    EXPECT_TRUE(orangeNear(nasion.first, nasion.second));
    EXPECT_FALSE(orangeNear(-nasion.first, nasion.second)) << "not mirrored";
    EXPECT_FALSE(orangeNear(nasion.first, -nasion.second)) << "not upside down";
}

TEST_F(CephalometryReportTest, WithoutACompleteCardCephalogramTheErrorIsShownAndNoChoice)
{
    AddCephalogram(true, 0);
    AddCephalogram(false);
    bool told = false;
    // The message comes first: a choice shown before it would be the modal window waited for.
    WhenModal<QMessageBox>([this, &told](QMessageBox* box) {
        told = true;
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
        EXPECT_EQ(box->text(), QStringLiteral("No cephalometry has been made"));
        EXPECT_EQ(box->findChildren<QAbstractButton*>().size(), 1);
        Screenshot(box, QStringLiteral("no_cephalometry"));
        box->button(QMessageBox::Ok)->click();
    });
    PressReportButton();
    EXPECT_TRUE(told);
    EXPECT_FALSE(QFileInfo::exists(report));
}

// Leaving the choice without a cephalogram writes nothing, even when one is offered.
TEST_F(CephalometryReportTest, CancelOrApplyWithoutAChoiceWritesNothing)
{
    AddCephalogram(true);
    Tovo::Test::OpenedFiles opened;
    for (const char* answer : {"Cancel", "Apply"}) {
        WhenModal<QDialog>([answer](QDialog* dialog) {
            EXPECT_FALSE(dialog->findChild<Components::PictureListView*>()->HasSelection());
            Click(Button(dialog, QString::fromLatin1(answer)));
        });
        PressReportButton();
        EXPECT_FALSE(QFileInfo::exists(report)) << answer;
    }
    EXPECT_TRUE(opened.opened.isEmpty());
}

// A report that cannot be written is told as such, with the file's name, and leaves nothing.
TEST_F(CephalometryReportTest, AReportThatCannotBeWrittenIsAFailure)
{
    Images::InternalImage* picture = AddCephalogram(true);
    ASSERT_TRUE(QDir().mkpath(report)); // a folder in the report's place
    QString error;
    EXPECT_FALSE(picture->GetCephalometry()->GenerateCardReport(*study, *picture, error));
    EXPECT_TRUE(error.contains(QFileInfo(report).fileName())) << error.toStdString();
    EXPECT_TRUE(QFileInfo(report).isDir());
    EXPECT_TRUE(QDir(report).isEmpty());
}

// A table longer than a page goes on over the following pages with every row whole, once.
TEST_F(CephalometryReportTest, ALongResultsTableContinuesOnTheFollowingPages)
{
    Images::InternalImage* picture = AddCephalogram(true);
    Cephalometry::Cephalometry& analysis = *picture->GetCephalometry();
    constexpr int Extra = 120;
    for (int k = 0; k < Extra; ++k) {
        auto* function = new Cephalometry::CephalometryFunction();
        function->name = L"Extra row " + std::to_wstring(k);
        function->sign = L"E" + std::to_wstring(k);
        function->task = 1; // the distance Sella-Nasion
        function->arg1 = 0;
        function->arg2 = 1;
        analysis.AppendFunction(function);
    }
    QString error;
    ASSERT_TRUE(analysis.GenerateCardReport(*study, *picture, error)) << error.toStdString();

    QString info;
    ASSERT_TRUE(Tovo::Test::RunPopplerTool(QStringLiteral("pdfinfo"), {report}, &info));
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    EXPECT_GE(pages.captured(1).toInt(), 4) << "the picture's page and three of the table at least";
    const QString text = Tovo::Test::RunPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), report, QStringLiteral("-")});
    const double snLength = std::hypot(Landmarks.at(0).first - Landmarks.at(1).first, Landmarks.at(0).second - Landmarks.at(1).second);
    for (int k = 0; k < Extra; ++k) {
        const QRegularExpression row(QStringLiteral("Extra row %1\\s+E%1\\s+\\S+\\s+%2\\s").arg(k).arg(snLength, 0, 'f', 2));
        EXPECT_EQ(text.count(row), 1) << k;
    }
    // The last page holds the end of the table.
    const QStringList pageTexts = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_FALSE(pageTexts.isEmpty());
    EXPECT_TRUE(pageTexts.back().contains(QStringLiteral("Extra row %1").arg(Extra - 1)));
}

} // namespace RusianPluginTabTestCases
