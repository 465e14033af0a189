// Small dialogs accept and reject as their buttons say; the language dialog stores the
// choice; the icon maker's disabled picture.

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DoubleSliderDialog.h"
#include "tovo/components/LanguageDialog.h"
#include "tovo/components/MakeIcon.h"
#include "tovo/components/TextureQualityDialog.h"
#include "tovo/components/TipDialog.h"
#include "tovo/components/VersionHistoryDialog.h"
#include "tovo/components/YesNoDialog.h"
#include "tovo/utils/Files.h"

#include <QCheckBox>
#include <QFile>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace DialogsTestCases {

using namespace Tovo::Components;

using Tovo::ApplicationSettings::Settings;

namespace {

// Each test builds a dialog or icon, drives it in code without an event loop, and checks the
// result code and the state left behind. Widgets are reached by type with findChild, and buttons
// by their exact caption through a small lookup helper, so captions and child order are part of
// what the tests pin down. The language and tip tests write to the one Settings instance, so each
// case first sets, or has just set, the value it depends on. The icon tests write a picture to a
// temporary folder, load it through MakeIcon and compare pixels.
QPushButton* ButtonWithText(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    // Callers click the result without a null check, so the caption must match exactly, including
    // case: one dialog uses "OK", another "Ok".
    return nullptr;
}

} // namespace

TEST(LanguageDialog, OpensOnTheStoredLanguageAndStoresTheChoiceOnApply)
{
    Settings& settings = Settings::Instance();
    // The Apply case for row 4 reads the settings back through a second object, so the folders are
    // set up before any dialog can save.
    settings.CreateFolders();
    // Stored languages count from 1 and list rows from 0, so 5 opens on row 4 and 14 on the last
    // row, 13. Values outside 1 to 14, here 0, 15 and -3, fall back to row 0.
    const struct {
        int stored;
        int row;
    } opening[] = {{0, 0}, {1, 0}, {2, 1}, {5, 4}, {14, 13}, {15, 0}, {-3, 0}};
    for (const auto& c : opening) {
        // The value must be set before the dialog is constructed, because the row is checked
        // without showing it.
        settings.Language = c.stored;
        LanguageDialog dialog(nullptr);
        auto* list = dialog.findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 14);
        EXPECT_EQ(list->currentRow(), c.row) << "stored " << c.stored;
    }

    // Applying with the row untouched also replaces an out-of-range value: 0 opens on row 0 and is
    // stored as 1.
    settings.Language = 0;
    {
        LanguageDialog dialog(nullptr);
        ButtonWithText(&dialog, QStringLiteral("Apply"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(settings.Language, 1);
    }
    {
        LanguageDialog dialog(nullptr);
        dialog.findChild<QListWidget*>()->setCurrentRow(4);
        ButtonWithText(&dialog, QStringLiteral("Apply"))->click();
        EXPECT_EQ(settings.Language, 5);
        // A fresh object on the same roots can know about 5 only from what was saved, not from the
        // shared instance.
        Settings reread(Tovo::Utils::GetDataRoot(), Tovo::Utils::GetUserDataRoot());
        EXPECT_EQ(reread.Language, 5) << "the choice is saved at once";
    }
    {
        LanguageDialog dialog(nullptr);
        // Row plus one would store 0 for a cleared selection, which is outside the valid range, so
        // 1 is expected instead.
        dialog.findChild<QListWidget*>()->setCurrentRow(-1);
        ButtonWithText(&dialog, QStringLiteral("Apply"))->click();
        EXPECT_EQ(settings.Language, 1) << "no row counts as English";
    }
    {
        // Row 2 would be stored as 3, so finding 9 afterwards shows that Cancel wrote nothing.
        settings.Language = 9;
        LanguageDialog dialog(nullptr);
        dialog.findChild<QListWidget*>()->setCurrentRow(2);
        ButtonWithText(&dialog, QStringLiteral("Cancel"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(settings.Language, 9);
    }
}

TEST(DoubleSliderDialog, WorksInHundredthsAndReportsEveryMovement)
{
    // The callbacks capture both vectors by reference, so they are declared before the dialog and
    // outlive it.
    std::vector<double> values;
    std::vector<bool> checks;
    DoubleSliderDialog dialog(nullptr, QStringLiteral("Set image opacity"),
                              QStringLiteral("Transparency"), QStringLiteral("Show manipulators"),
                              0.255, 0.0, 1.0, 2, true,
                              [&](double v) { values.push_back(v); },
                              [&](bool b) { checks.push_back(b); });
    auto* slider = dialog.findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    // Two decimals give a scale of 100, so 0.0 to 1.0 becomes 0 to 100. The start value 0.255
    // becomes 25.5 and loses its fraction, giving 25.
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->value(), 25);
    EXPECT_TRUE(values.empty()) << "the initial value is not reported";
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QStringLiteral("Transparency"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set image opacity"));
    EXPECT_EQ(dialog.size(), QSize(255, 110));
    // One step from 25 to 26 must give exactly one report, converted back as 26 / 100.
    slider->setValue(26);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_DOUBLE_EQ(values[0], 0.26);
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QStringLiteral("Transparency"));
    // The box starts checked, so clearing it is a real change and is reported once.
    dialog.findChild<QCheckBox*>()->setChecked(false);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_FALSE(checks[0]);

    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(DoubleSliderDialog, NegativeDecimalsWorkInWholeUnitsAndEscapeRejects)
{
    DoubleSliderDialog dialog(nullptr, QString(), QStringLiteral("Size"), QString(), 3.7, -2.5,
                              9.9, -4, false, nullptr, nullptr);
    auto* slider = dialog.findChild<QSlider*>();
    // With negative decimals the scale stays 1 and fractions are cut towards zero: -2.5 becomes
    // -2, not -3, while 9.9 becomes 9 and 3.7 becomes 3.
    EXPECT_EQ(slider->minimum(), -2);
    EXPECT_EQ(slider->maximum(), 9);
    EXPECT_EQ(slider->value(), 3);
    slider->setValue(5); // no callbacks: nothing to call
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A new QDialog already has the result Rejected, so it is the lost visibility that shows
    // Escape closed it.
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TextureQualityDialog, StandardIsPreselectedAndTheButtonsCountHoweverItCloses)
{
    TextureQualityDialog dialog(nullptr);
    EXPECT_TRUE(dialog.IsStandardQuality());
    EXPECT_FALSE(dialog.IsHighQuality());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    const auto radios = dialog.findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    // Index 2 is the high quality choice, so the order in which the dialog creates its radio
    // buttons matters here.
    radios[2]->click();
    dialog.show();
    // Closing a visible QDialog goes through reject, hence the show before it. The radio choice
    // must survive that.
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.IsHighQuality());
    ButtonWithText(&dialog, QStringLiteral("OK"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(YesNoDialog, AnswersAndSizesToTheQuestion)
{
    YesNoDialog shortDialog(nullptr);
    shortDialog.SetMessage(QStringLiteral("Warning!"), QStringLiteral("Delete?"));
    YesNoDialog longDialog(nullptr);
    longDialog.SetMessage(QStringLiteral("Warning!"),
                          QStringLiteral("Do you really want to delete every selected model?"));
    EXPECT_GT(longDialog.width(), shortDialog.width());
    EXPECT_EQ(longDialog.height(), 100);
    EXPECT_EQ(shortDialog.height(), 100);
    EXPECT_EQ(longDialog.windowTitle(), QStringLiteral("Warning!"));
    // Before any click the answer is already 1, the same as No; only Yes gives 0.
    EXPECT_EQ(shortDialog.GetAnswer(), 1);

    ButtonWithText(&shortDialog, QStringLiteral("Yes"))->click();
    EXPECT_EQ(shortDialog.result(), QDialog::Accepted);
    EXPECT_EQ(shortDialog.GetAnswer(), 0);
    // The dialog can be answered again, and both the result and the answer follow the last click.
    ButtonWithText(&shortDialog, QStringLiteral("No"))->click();
    EXPECT_EQ(shortDialog.result(), QDialog::Rejected);
    EXPECT_EQ(shortDialog.GetAnswer(), 1);
}

TEST(VersionHistoryDialog, ListsEightReleasesNewestFirst)
{
    VersionHistoryDialog dialog(nullptr);
    dialog.FillText();
    const QString text = dialog.findChild<QTextEdit*>()->toPlainText();
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines[0], QStringLiteral("Velistra 3D version 3.0"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("- MacOS support"));
    EXPECT_EQ(lines[3], QStringLiteral("- Undo/Redo support in all functions"));
    // Both totals cover the whole history, so adding a release or an item means changing them, and
    // a new first release also moves the lines checked above.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^- "))).size(), 153);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Velistra 3D version "))).size(), 8);
    // Title at 0, blank at 1, items at 2 to 13, blank at 14, so the next title is at 15.
    EXPECT_EQ(lines.indexOf(QStringLiteral("Velistra 3D version 2.8")), 15); // 12 items, blank
    ButtonWithText(&dialog, QStringLiteral("Ok"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(TipDialog, StoresTheShowTipsChoiceAndSitsAboveLeftOfTheWidget)
{
    QWidget window;
    window.resize(600, 400);
    auto* target = new QWidget(&window);
    target->setGeometry(300, 200, 40, 20);
    // Declared after the window that owns the target, the tip is destroyed first and never
    // outlives the widget it refers to.
    TipDialog tip(target);
    tip.SetText(QStringLiteral("Drag the marker"));
    // Placement depends on the tip's size, so the size is fixed after the text is set and before
    // placing. The expected corner is then (180, 130).
    tip.resize(120, 50);
    tip.PlaceNearWidget(target);
    EXPECT_EQ(tip.pos(), QPoint(300 - 120, 200 - (50 + 20)));

    // Setting true and then false checks both directions whatever was stored before, and leaves
    // the shared setting at false.
    tip.SetShowTipsChecked(true);
    EXPECT_TRUE(Settings::Instance().ShowTips);
    tip.SetShowTipsChecked(false);
    EXPECT_FALSE(Settings::Instance().ShowTips);
}

TEST(MakeIcon, DisabledPictureIsGreyAndTwoThirdsTransparent)
{
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 255, 255, 255));
    picture.setPixel(1, 0, qRgba(255, 0, 0, 255));
    picture.setPixel(2, 0, qRgba(0, 0, 0, 0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    ASSERT_TRUE(picture.save(path));
    const QIcon icon = MakeIcon(path);
    const QImage normal = icon.pixmap(QSize(3, 1), QIcon::Normal).toImage();
    EXPECT_EQ(normal.pixel(1, 0), qRgba(255, 0, 0, 255));
    const QImage disabled =
        icon.pixmap(QSize(3, 1), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    // White gives 32 * 255 / 128 = 63 and red gives 11 * 255 / 128 = 21, both rounded down; the
    // alpha is 255 / 3 = 85.
    EXPECT_EQ(disabled.pixel(0, 0), qRgba(63, 63, 63, 85));
    EXPECT_EQ(disabled.pixel(1, 0), qRgba(21, 21, 21, 85));
    EXPECT_EQ(qAlpha(disabled.pixel(2, 0)), 0);
    EXPECT_TRUE(MakeIcon(dir.filePath(QStringLiteral("missing.png"))).isNull());
}

TEST(MakeIcon, DrawsInEveryModeWhatAnIconOfTheSamePicturesDecodedAtOnceDraws)
{
    // A 4 x 3 picture with opaque, half and fully transparent pixels, and its grey copy worked
    // out by hand: grey = (11 red + 16 green + 5 blue) / 128, alpha a third.
    QImage picture(4, 3, QImage::Format_ARGB32);
    QImage grey(4, 3, QImage::Format_ARGB32);
    const QRgb colours[4] = {qRgba(200, 100, 50, 255), qRgba(0, 255, 0, 128), qRgba(10, 20, 30, 0),
                             qRgba(255, 255, 255, 255)};
    // First entry: (2200 + 1600 + 250) / 128 = 31, alpha 85. Second: 4080 / 128 = 31, alpha 128 /
    // 3 = 42. The third is fully transparent, so its colour is simply written as zero.
    const QRgb greys[4] = {qRgba(31, 31, 31, 85), qRgba(31, 31, 31, 42), qRgba(0, 0, 0, 0), qRgba(63, 63, 63, 85)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Each row is shifted by one colour, so a swapped, mirrored or displaced pixel would
            // show up in the comparison.
            picture.setPixel(x, y, colours[(x + y) % 4]);
            grey.setPixel(x, y, greys[(x + y) % 4]);
        }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    ASSERT_TRUE(picture.save(path));
    QIcon decodedAtOnce;
    // Only Normal and Disabled get pictures. Qt works out Active and Selected from them, and the
    // loop below expects MakeIcon's icon to come out the same.
    decodedAtOnce.addPixmap(QPixmap(path), QIcon::Normal, QIcon::Off);
    decodedAtOnce.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled, QIcon::Off);

    const QIcon icon = MakeIcon(path);
    ASSERT_FALSE(icon.isNull());
    // Taken before anything is drawn, so the copy has to work without the original having been
    // used first.
    const QIcon copy = icon;
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected, QIcon::Disabled})
        for (const QSize& size : {QSize(4, 3), QSize(16, 16)}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", " << size.width() << " x " << size.height());
            // QImage comparison needs equal formats, so both sides are converted to ARGB32.
            const QImage expected = decodedAtOnce.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(copy.actualSize(size, mode), decodedAtOnce.actualSize(size, mode));
            EXPECT_EQ(icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32), expected);
            // Drawn through a painter, as tool buttons and menus draw their icons.
            QImage drawnLazily(size, QImage::Format_ARGB32);
            QImage drawnAtOnce(size, QImage::Format_ARGB32);
            // A new QImage has uninitialised pixels, and the icon need not cover all of them, so
            // both are cleared before painting.
            drawnLazily.fill(Qt::transparent);
            drawnAtOnce.fill(Qt::transparent);
            {
                // The inner scope ends both painters before the images are compared.
                QPainter lazily(&drawnLazily);
                copy.paint(&lazily, QRect(QPoint(), size), Qt::AlignCenter, mode);
                QPainter atOnce(&drawnAtOnce);
                decodedAtOnce.paint(&atOnce, QRect(QPoint(), size), Qt::AlignCenter, mode);
            }
            EXPECT_EQ(drawnLazily, drawnAtOnce);
        }
    EXPECT_EQ(icon.availableSizes(), decodedAtOnce.availableSizes());
}

TEST(MakeIcon, FileThatIsNoPictureGivesNullIcon)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the bytes to disk before MakeIcon opens the file by its path.
    file.close();
    const QIcon icon = MakeIcon(path);
    // The file exists and has a picture's extension, so only its content can reveal the failure,
    // and isNull must report it before any pixmap is requested.
    EXPECT_TRUE(icon.isNull());
    EXPECT_TRUE(icon.pixmap(QSize(16, 16)).isNull());
}

}  // namespace DialogsTestCases
