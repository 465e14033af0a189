// The personal-information form on a study's record: what it shows, what its fields accept,
// and that only OK writes.

#include "tovo/components/PersonalInformationDialog.h"
#include "tovo/components/pictures/PictureWidget.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/Study.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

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
        const QString folder = QStringLiteral(VELISTRA_BINARY_DIR "/tests/components/SettingsDialogsTest-screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(dialog.grab().save(folder + "/personal_information.png"));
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

} // namespace
