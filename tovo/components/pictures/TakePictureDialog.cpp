/*
 * Builds the picture form and keeps its two pairs of size fields, pixels and inches, in step while
 * the user types. An edit of a size field runs its slot, which first adjusts the other side of the
 * same pair if the proportion is kept and then calls Recompute to derive the pair of the unit not
 * chosen. The shared flag updating marks values set by code, so the size slots they trigger return
 * at once. SetImageSize supplies the proportion; until it runs, 1.0 applies.
 */
#include "tovo/components/pictures/TakePictureDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

// Hands back the layout with its own type, so a new layout can be set up within its declaration
// and still offer addRow or grid positions.
template <typename Layout>
Layout* Inner(Layout* layout)
{
    layout->setContentsMargins(5, 3, 5, 3);
    layout->setSpacing(2);
    return layout;
}

// Starts disabled because the dialog opens with pixels chosen; sizeToggledSlot enables it later.
// With two decimals setValue rounds: 1000 pixels at 300 DPI show as 3.33.
QDoubleSpinBox* InchBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0.01, 9999);
    box->setDecimals(2);
    box->setMinimumHeight(20);
    box->setEnabled(false);
    return box;
}

// setValue clamps to the range, so a derived size of 30 pixels ends up as 50.
QSpinBox* PixelBox(QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(50, 9999);
    box->setMinimumHeight(20);
    return box;
}

} // namespace

TakePictureDialog::TakePictureDialog(QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(400, 550);
    setWindowTitle(tr("Take picture"));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    main->setSpacing(2);

    auto* location = new QGroupBox(tr("Picture location"), this);
    auto* locationColumn = Inner(new QVBoxLayout(location));
    // Radio buttons exclude each other within one parent, so this pair and the unit pair, each in
    // its own group box, stay independent.
    insideRadio = new QRadioButton(tr("Inside model file"), location);
    folderRadio = new QRadioButton(tr("In global picture directory"), location);
    insideRadio->setChecked(true);
    locationColumn->addWidget(insideRadio);
    locationColumn->addWidget(folderRadio);
    main->addWidget(location);

    auto* form = Inner(new QFormLayout);
    nameEdit = new QLineEdit(this);
    descriptionEdit = new QTextEdit(this);
    descriptionEdit->setAcceptRichText(false);
    form->addRow(tr("Name"), nameEdit);
    form->addRow(tr("Description"), descriptionEdit);
    main->addLayout(form);

    auto* size = new QGroupBox(tr("Size"), this);
    auto* grid = Inner(new QGridLayout(size));
    keepProportion = new QCheckBox(tr("Keep proportion"), size);
    keepProportion->setChecked(true);
    dpi = new QDoubleSpinBox(size);
    dpi->setRange(10, 600);
    dpi->setValue(300);
    dpi->setMinimumHeight(20);
    pixelsRadio = new QRadioButton(tr("Pixels"), size);
    inchesRadio = new QRadioButton(tr("Inches"), size);
    pixelsRadio->setChecked(true);
    pixelWidth = PixelBox(size);
    pixelHeight = PixelBox(size);
    inchWidth = InchBox(size);
    inchHeight = InchBox(size);
    grid->addWidget(keepProportion, 0, 0);
    grid->addWidget(new QLabel(tr("DPI"), size), 1, 0);
    grid->addWidget(dpi, 1, 1);
    grid->addWidget(pixelsRadio, 2, 1);
    grid->addWidget(inchesRadio, 2, 2);
    grid->addWidget(new QLabel(tr("Width"), size), 3, 0);
    grid->addWidget(pixelWidth, 3, 1);
    grid->addWidget(inchWidth, 3, 2);
    grid->addWidget(new QLabel(tr("Height"), size), 4, 0);
    grid->addWidget(pixelHeight, 4, 1);
    grid->addWidget(inchHeight, 4, 2);
    main->addWidget(size);

    auto* qualityBox = new QGroupBox(tr("Quality"), this);
    auto* qualityGrid = Inner(new QGridLayout(qualityBox));
    quality = new QSlider(Qt::Horizontal, qualityBox);
    quality->setRange(1, 100);
    quality->setValue(90);
    quality->setFixedWidth(300);
    qualityGrid->addWidget(new QLabel(tr("Low"), qualityBox), 0, 0);
    qualityGrid->addWidget(new QLabel(tr("High"), qualityBox), 0, 1, Qt::AlignRight);
    qualityGrid->addWidget(quality, 1, 0, 1, 2, Qt::AlignHCenter);
    main->addWidget(qualityBox);

    okButton = new QPushButton(QStringLiteral(" %1 ").arg(tr("Ok")), this);
    cancelButton = new QPushButton(QStringLiteral(" %1 ").arg(tr("Cancel")), this);
    okButton->setFixedWidth(100);
    cancelButton->setFixedWidth(100);
    okButton->setEnabled(false);
    auto* buttons = Inner(new QHBoxLayout);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    main->addLayout(buttons);

    // Connected only after the start values are set, so none of the setValue and setChecked calls
    // above runs a slot that would use widgets not yet created.
    connect(dpi, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &TakePictureDialog::DPIValueChangedSlot);
    // A change of unit toggles both buttons and runs the slot twice; it looks at pixelsRadio
    // alone, so the repeat changes nothing.
    connect(pixelsRadio, &QRadioButton::toggled, this, &TakePictureDialog::sizeToggledSlot);
    connect(inchesRadio, &QRadioButton::toggled, this, &TakePictureDialog::sizeToggledSlot);
    connect(keepProportion, &QCheckBox::stateChanged, this, &TakePictureDialog::KeepProportionStateChangedSlot);
    connect(pixelWidth, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TakePictureDialog::PixelsWidthValueChangedSlot);
    connect(pixelHeight, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TakePictureDialog::PixelsHeightValueChangedSlot);
    connect(inchWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TakePictureDialog::InchesWidthValueChangedSlot);
    connect(inchHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TakePictureDialog::InchesHeightValueChangedSlot);
    connect(nameEdit, &QLineEdit::textEdited, this, &TakePictureDialog::NameTextEditedSlot);
    connect(okButton, &QPushButton::clicked, this, &TakePictureDialog::OkClickSlot);
    connect(cancelButton, &QPushButton::clicked, this, &TakePictureDialog::CancelClickSlot);
    Recompute();
}

void TakePictureDialog::SetImageSize(int newWidth, int newHeight, bool insideAllowed)
{
    width = newWidth;
    height = newHeight;
    // A height of 0 cannot be divided by, so 1.0 is used. A view of 1200 by 800 gives 1.5.
    proportion = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // Without the flag, setting the width would run its slot, which may overwrite the height
    // before the real one is set.
    updating = true;
    pixelWidth->setValue(width);
    pixelHeight->setValue(height);
    updating = false;
    insideRadio->setEnabled(insideAllowed);
    // Checking folderRadio also unchecks insideRadio. A later call with insideAllowed true enables
    // insideRadio again but leaves the folder chosen.
    if (!insideAllowed)
        folderRadio->setChecked(true);
    Recompute();
}

QString TakePictureDialog::GetName() const
{
    return nameEdit->text();
}

QString TakePictureDialog::GetDescription() const
{
    return descriptionEdit->toPlainText();
}

// Holds in either unit, because Recompute fills the pixel fields from the inches when those are
// chosen.
int TakePictureDialog::GetWidthPixels() const
{
    return pixelWidth->value();
}

int TakePictureDialog::GetHeightPixels() const
{
    return pixelHeight->value();
}

int TakePictureDialog::GetQuality() const
{
    return quality->value();
}

bool TakePictureDialog::IsInsideModelFile() const
{
    return insideRadio->isChecked();
}

bool TakePictureDialog::Keep() const
{
    return keepProportion->isChecked();
}

// Clears updating on its way out, so a caller must finish its own guarded setValue calls first.
// With pixels chosen, 1200 pixels at 300 DPI give 4 inches; with inches chosen, 2.5 inches give
// 750 pixels, any fraction of a pixel being cut off.
void TakePictureDialog::Recompute()
{
    const float resolution = static_cast<float>(dpi->value());
    updating = true;
    if (pixelsRadio->isChecked()) {
        inchWidth->setValue(static_cast<float>(pixelWidth->value()) / resolution);
        inchHeight->setValue(static_cast<float>(pixelHeight->value()) / resolution);
    } else {
        pixelWidth->setValue(static_cast<int>(static_cast<float>(inchWidth->value()) * resolution));
        pixelHeight->setValue(static_cast<int>(static_cast<float>(inchHeight->value()) * resolution));
    }
    updating = false;
}

// Only switches which pair accepts input. The numbers stay, since the other pair has already been
// derived.
void TakePictureDialog::sizeToggledSlot(bool)
{
    const bool pixels = pixelsRadio->isChecked();
    pixelWidth->setEnabled(pixels);
    pixelHeight->setEnabled(pixels);
    inchWidth->setEnabled(!pixels);
    inchHeight->setEnabled(!pixels);
}

// The chosen unit keeps its values: with pixels chosen, going from 300 to 150 DPI turns 4 inches
// into 8 and leaves the 1200 pixels alone.
void TakePictureDialog::DPIValueChangedSlot(double)
{
    Recompute();
}

void TakePictureDialog::PixelsWidthValueChangedSlot(int value)
{
    if (updating)
        return;
    if (Keep()) {
        // With proportion 1.5 a typed width of 601 gives 400.67, cut to 400. Unguarded, the
        // height's slot would answer with 400 * 1.5 = 600 and undo the typed 601.
        updating = true;
        pixelHeight->setValue(static_cast<int>(static_cast<float>(value) / proportion));
        updating = false;
    }
    Recompute();
}

void TakePictureDialog::PixelsHeightValueChangedSlot(int value)
{
    if (updating)
        return;
    if (Keep()) {
        // The mirror case: a typed height of 401 gives 601.5, cut to a width of 601.
        updating = true;
        pixelWidth->setValue(static_cast<int>(proportion * static_cast<float>(value)));
        updating = false;
    }
    Recompute();
}

void TakePictureDialog::InchesWidthValueChangedSlot(double value)
{
    if (updating)
        return;
    if (Keep()) {
        updating = true;
        // The box rounds to two decimals: a width of 4 at proportion 1.5 gives 2.67, from which
        // Recompute derives 801 pixels at 300 DPI.
        inchHeight->setValue(value / proportion);
        updating = false;
    }
    Recompute();
}

void TakePictureDialog::InchesHeightValueChangedSlot(double value)
{
    if (updating)
        return;
    if (Keep()) {
        updating = true;
        inchWidth->setValue(proportion * value);
        updating = false;
    }
    Recompute();
}

// The width leads when the box is checked: 1200 by 500 with proportion 1.5 becomes 1200 by 800.
// Unchecking it leaves the chosen pair as it is.
void TakePictureDialog::KeepProportionStateChangedSlot(int)
{
    if (updating)
        return;
    if (Keep()) {
        updating = true;
        if (pixelsRadio->isChecked())
            pixelHeight->setValue(static_cast<int>(static_cast<float>(pixelWidth->value()) / proportion));
        else
            inchHeight->setValue(inchWidth->value() / proportion);
        updating = false;
    }
    Recompute();
}

void TakePictureDialog::OkClickSlot()
{
    accept();
}

void TakePictureDialog::CancelClickSlot()
{
    reject();
}

// textEdited reports the user's edits but not setText, so a name set by code would not enable the
// button. Spaces count as a name.
void TakePictureDialog::NameTextEditedSlot(const QString& text)
{
    okButton->setEnabled(!text.isEmpty());
}

} // namespace Tovo::Components
