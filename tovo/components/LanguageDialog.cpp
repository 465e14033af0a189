/*
 * Shows a fixed list of languages, preselects the one in the settings and writes the chosen one
 * back on Apply. A list row and its setting value differ by one, and both directions fall back to
 * English when the number is out of range. Cancel closes the dialog without touching the settings.
 */
#include "tovo/components/LanguageDialog.h"

#include "tovo/applicationsettings/Settings.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace Tovo::Components {

namespace {

// Each language under its English name, in the order of the setting's values 1 to 14.
const char* const kLanguages[] = {"English",  "Polish", "Italian",    "Arabic", "Russian",
                                  "Ukrainian", "Slovakian", "Czech",   "Danish", "Vietnamese",
                                  "French",   "Spanish", "Turkish",    "German"};
// Must equal the number of names above, since it bounds the conversion in both directions.
constexpr int kLanguageCount = 14;

} // namespace

LanguageDialog::LanguageDialog(QWidget* parent)
    : QDialog(parent), listWidget(new QListWidget(this)),
      applyPushButton(new QPushButton(tr("Apply"), this)),
      cancelPushButton(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(tr("Change language"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(250, 300);
    for (const char* language : kLanguages)
        listWidget->addItem(QString::fromLatin1(language));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(listWidget, 0, 0, 9, 2);
    layout->addWidget(applyPushButton, 9, 0);
    layout->addWidget(cancelPushButton, 9, 1);

    const int language = Tovo::ApplicationSettings::Settings::Instance().Language;
    // Value 5 selects row 4, Russian; 0 or 15 selects row 0, English.
    listWidget->setCurrentRow(language >= 2 && language <= kLanguageCount ? language - 1 : 0);

    connect(applyPushButton, &QPushButton::clicked, this, &LanguageDialog::ApplyPushButtonClickedSlot);
    connect(cancelPushButton, &QPushButton::clicked, this,
            &LanguageDialog::CancelPushButtonClickedSlot);
}

void LanguageDialog::ApplyPushButtonClickedSlot()
{
    const int row = listWidget->currentRow();
    // Row 13, German, is stored as 14; row 0 and the -1 of an empty selection both become 1. The
    // value is stored before accept(), so a caller sees it once the dialog has closed.
    Tovo::ApplicationSettings::Settings::Instance().SetLanguage(
        row >= 1 && row < kLanguageCount ? row + 1 : 1);
    accept();
}

void LanguageDialog::CancelPushButtonClickedSlot() { reject(); }

} // namespace Tovo::Components
