// The card tab on the sample study, played as a user: the card wizard opened from the tab, walked
// with its buttons and tree, a photo picked among the study's pictures, a code picked from the
// list, the unfilled-only switch; then the study saved and opened again with the same card, and
// the patient's names kept where the card leaves them empty.

#include "tests/components/SampleStudyFixture.h"
#include "tests/support/TestSupport.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ColorPickWidget.h"
#include "tovo/components/pictures/PictureListView.h"
#include "tovo/components/rusiancardwizard/RusianCardWizard.h"
#include "tovo/components/tabwidgets/RusianPluginTabWidget.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/RusianCardData.h"
#include "tovo/studies/Study.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    void Screenshot(QWidget* window, const QString& name) const
    {
        const QString shots = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/RussianCardTabTest-screenshots");
        QDir().mkpath(shots);
        EXPECT_TRUE(window->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png")));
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
    // An empty name in the card does not blank the patient's.
    EXPECT_EQ(study->GetPersonalInformation()->name, L"Анна");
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

} // namespace RusianPluginTabTestCases
