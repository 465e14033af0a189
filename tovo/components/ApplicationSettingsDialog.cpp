/*
 * Runs the settings dialog: it creates the controls in code, fills them from a Settings object and
 * copies them back to the store when the user confirms. ReadSettings and WriteSettings are the two
 * ends of that path, and controls that sit on no visible tab take part in both. Colours,
 * thicknesses and plane sizes are edited in local copies of the store's maps, looked up by the
 * colour index of the selected list row. While ReadSettings runs, the reading flag keeps the
 * filling of controls from asking for a restart or changing the scene's grid. The build functions
 * must finish before the first ReadSettings, which touches the controls they create.
 */
#include "tovo/components/ApplicationSettingsDialog.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/Grid.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace Tovo::Components {

namespace {

using ApplicationSettings::Settings;

// Pointers to members let the loops over the five tags reach the numbered fields by index:
// kUseTag[2] stands for UseUserPictureTag3. The order here must match kTagName, kTagTitles and the
// control arrays, or a tag would be stored under another one's number.
constexpr bool Settings::*kUseTag[] = {&Settings::UseUserPictureTag1, &Settings::UseUserPictureTag2,
                                       &Settings::UseUserPictureTag3, &Settings::UseUserPictureTag4,
                                       &Settings::UseUserPictureTag5};
constexpr std::wstring Settings::*kTagName[] = {&Settings::UserPictureTag1, &Settings::UserPictureTag2,
                                                &Settings::UserPictureTag3, &Settings::UserPictureTag4,
                                                &Settings::UserPictureTag5};
// Plane, position and rotation entries stand in the order of the grid controls, which ReadSettings
// and WriteSettings go through with one index for all three tables.
constexpr bool Settings::*kGridPlanes[] = {&Settings::GridXY, &Settings::GridYZ, &Settings::GridZX};
constexpr float Settings::*kGridPosition[] = {&Settings::XPosGrid, &Settings::YPosGrid, &Settings::ZPosGrid};
constexpr float Settings::*kGridRotation[] = {&Settings::XRotGrid, &Settings::YRotGrid, &Settings::ZRotGrid};
const char* const kTagTitles[] = {
    QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "First additional picture tag"),
    QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Second additional picture tag"),
    QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Third additional picture tag"),
    QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Fourth additional picture tag"),
    QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Fifth additional picture tag")};
// The tag icons' size in pixels.
constexpr int kTagIconWidth = 75;
constexpr int kTagIconHeight = 100;

// Pairs a list entry with its key in the colour maps. The key is not the row number: the second
// entry, row 1, stands for colour index 6.
struct ColorRow
{
    const char* text;
    int index;
};

// The entries of the colours list and the colour index of the store's maps each stands for.
constexpr ColorRow kColorRows[] = {
    {QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Background color"), 0},
    {QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Measurements"), 6},
    {QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Active measurement"), 7},
    {QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Horizontal plane"), 13},
    {QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Active horizontal plane"), 14},
    {QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Sagittal plane"), 15},
    {QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Active sagittal plane"), 16},
    {QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Frontal plane"), 17},
    {QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Active frontal plane"), 18},
    {QT_TRANSLATE_NOOP("Tovo::Components::ApplicationSettingsDialog", "Safety zone color"), 28},
};

// The swatch shows its colour through a style sheet of its own, which takes precedence over what a
// parent's sheet says about the same properties; hence the image entry next to the colour.
QString SwatchStyle(int red, int green, int blue)
{
    return QStringLiteral("background-color: rgb(%1, %2, %3);background-image: url(none);")
        .arg(red)
        .arg(green)
        .arg(blue);
}

/// Selects the entry whose text is the number; no entry when none matches.
void SelectNumber(QComboBox* box, int value)
{
    // Entries are found by text and not by position, so a stored 3 selects the entry "3" at
    // position 2. A number outside the list gives -1, which clears the selection.
    box->setCurrentIndex(box->findText(QString::number(value), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Adds a box with its label to the right and returns the box, so the caller can keep it for
// reading and writing. Layouts take ownership of the row, and the widgets get their parent when
// the layout belongs to one.
QSpinBox* AddSpinBoxRow(QVBoxLayout* layout, const QString& text, int minimum, int maximum)
{
    auto* row = new QHBoxLayout;
    auto* box = new QSpinBox;
    // Qt moves a value outside the range to the nearer end. An eye distance stored as 200 is shown
    // as 150, and confirming the dialog writes 150 back.
    box->setRange(minimum, maximum);
    row->addWidget(box);
    row->addWidget(new QLabel(text));
    row->addStretch(1);
    layout->addLayout(row);
    return box;
}

DoubleSpinBox* StepSpinBox(double minimum, double maximum)
{
    auto* box = new DoubleSpinBox;
    box->setRange(minimum, maximum);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    return box;
}

} // namespace

// Builds the visible tabs, the scroll area and the buttons, then the controls without a tab, and
// loads the values last. The study may be null; PreviewGrid then does nothing.
ApplicationSettingsDialog::ApplicationSettingsDialog(ApplicationSettings::Settings& store, QWidget* parent,
                                                     Studies::Study* study)
    : QDialog(parent), store(store), study(study)
{
    // Blocks input to the parent window while the dialog is open, but not to unrelated windows.
    setWindowModality(Qt::WindowModal);
    // The width follows from the rows (at least 450); an explicit minimum width would squeeze
    // the layout below what its rows need.
    setMinimumHeight(650);
    setMaximumHeight(750);
    setWindowTitle(tr("Settings"));

    tabWidget = new QTabWidget;
    tabWidget->addTab(BuildGeneralTab(), tr("General"));
    tabWidget->addTab(BuildColorsTab(), tr("Colors"));
    tabWidget->addTab(BuildPathsTab(), tr("Paths"));
    // Finds the tab bar by the name Qt itself gives it. If no such child exists the renaming is
    // skipped, and the tabs merely miss their special style.
    if (auto* bar = tabWidget->findChild<QTabBar*>(QStringLiteral("qt_tabwidget_tabbar"))) {
        bar->setObjectName(QStringLiteral("ApplicationSettingsTabWidget"));
        bar->setAccessibleName(QStringLiteral("ApplicationSettingsTabWidget"));
        bar->setDrawBase(false);
    }
    // Named for the skins' style sheets.
    auto* mainWidget = new QWidget;
    mainWidget->setObjectName(QStringLiteral("ApplicationSettingsMainWidget"));
    mainWidget->setAccessibleName(QStringLiteral("ApplicationSettingsMainWidget"));
    auto* mainLayout = new QHBoxLayout(mainWidget);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(tabWidget);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    // With no horizontal bar, content wider than the area would be cut off, so the minimum width
    // below allows for the widest row, the vertical bar and both frame edges. A hint of 500 with a
    // 17 pixel bar and a 1 pixel frame gives 519; a hint of 400 gives 419 and is raised to 440.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(mainWidget);
    // As wide as the longest row in the desktop's font; only the height scrolls.
    scroll->setMinimumWidth(std::max(440, mainWidget->minimumSizeHint().width() +
                                              scroll->verticalScrollBar()->sizeHint().width() + 2 * scroll->frameWidth()));

    const auto button = [this](const QString& text) {
        auto* pushButton = new QPushButton(QLatin1Char(' ') + text + QLatin1Char(' '));
        pushButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Push buttons in a dialog are automatic default buttons unless told otherwise, and Enter
        // in a spin box or line edit would then press one. The other buttons of this dialog switch
        // it off for the same effect.
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    QPushButton* ok = button(tr(" Ok "));
    QPushButton* cancel = button(tr(" Cancel "));
    QPushButton* reset = button(tr(" Reset to defaults "));
    connect(ok, &QPushButton::clicked, this, &ApplicationSettingsDialog::OkButtonClickedSlot);
    connect(cancel, &QPushButton::clicked, this, &ApplicationSettingsDialog::CancelButtonClickedSlot);
    connect(reset, &QPushButton::clicked, this, &ApplicationSettingsDialog::ResetToDefaultClickedSlot);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    for (QPushButton* pushButton : {ok, cancel, reset})
        buttons->addWidget(pushButton, 0, Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(buttons);
    // Has to precede ReadSettings, which writes to these controls as well. The returned holder is
    // not needed here because the dialog is its parent.
    BuildUnshownControls();

    // Selects a row first so that ReadSettings, once it has copied the colour maps, can show the
    // entry of that row.
    colorsList->setCurrentRow(0);
    ReadSettings(store);
    // Loading the stored values is no change by the user, so the dialog starts without a pending
    // restart message.
    restartNeeded = false;
}

ApplicationSettingsDialog::~ApplicationSettingsDialog() = default;

// Creates the controls of the first tab without values; ReadSettings supplies those. Members are
// set here for the controls that are read back later, while labels and layouts belong to the tab
// alone.
QWidget* ApplicationSettingsDialog::BuildGeneralTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The radio buttons share this group box as parent, which is what makes them exclude each
    // other.
    auto* separator = new QGroupBox(tr("Decimal separator"));
    auto* separatorLayout = new QVBoxLayout(separator);
    separatorLayout->setContentsMargins(5, 3, 5, 3);
    separatorLayout->setSpacing(2);
    systemSeparatorRadio = new QRadioButton(tr("From operating system"));
    dotSeparatorRadio = new QRadioButton(tr("Dot"));
    separatorLayout->addWidget(systemSeparatorRadio);
    separatorLayout->addWidget(dotSeparatorRadio);
    layout->addWidget(separator);

    eyesDistanceSpinBox = AddSpinBoxRow(layout, tr("Eyes distance in stereo mode (in mm)"), 10, 150);
    eyesDistanceSpinBox->setObjectName(QStringLiteral("EyesDistanceSpinBox"));
    maxRedSpinBox = AddSpinBoxRow(layout, tr("Maximum red color value in stereo mode"), 0, 255);
    maxCyanSpinBox = AddSpinBoxRow(layout, tr("Maximum cyan color value in stereo mode"), 0, 255);

    const auto checkBox = [layout](const QString& text) {
        auto* box = new QCheckBox(text);
        layout->addWidget(box);
        return box;
    };
    onlyOneCopyCheckBox = checkBox(tr("Allow only one copy of application running"));
    displayPlanesCheckBox = checkBox(tr("Display planes at the end of the measurements"));
    shiningModelsCheckBox = checkBox(tr("Show shinning models"));
    implantOutlineCheckBox = checkBox(tr("Show implant outline only"));
    moveImplantsIn3DCheckBox = checkBox(tr("Move and rotate implants in 3D view"));
    importDicomInfoCheckBox = checkBox(tr("Show import DICOM information dialog"));
    outlineAndProjectionCheckBox = checkBox(tr("Show 3D objects outline and 2D projection"));
    mpiCheckBox = checkBox(tr("Show MPI visualization as default"));
    alignViewCheckBox = checkBox(tr("Align view when implant is moved"));
    waferSlopeCheckBox = checkBox(tr("Create wafer slope"));
    // The clicked signal comes from the user's action and not from setChecked, so loading a
    // setting does not set off the restart message for these two boxes.
    for (QCheckBox* box : {onlyOneCopyCheckBox, waferSlopeCheckBox})
        connect(box, &QCheckBox::clicked, this, &ApplicationSettingsDialog::RestartNeededSlot);

    auto* reportRow = new QHBoxLayout;
    reportRow->setContentsMargins(0, 0, 0, 0);
    dicomReportEdit = new QLineEdit;
    dicomReportEdit->setObjectName(QStringLiteral("DicomReportEdit"));
    // The text can be changed by the Select button or by loading settings, but not by typing.
    dicomReportEdit->setReadOnly(true);
    auto* selectReport = new QPushButton(tr("Select"));
    selectReport->setAutoDefault(false);
    connect(selectReport, &QPushButton::clicked, this, &ApplicationSettingsDialog::SelectDicomReportLocation);
    reportRow->addWidget(new QLabel(tr("Dicom report location")));
    reportRow->addWidget(dicomReportEdit, 1);
    reportRow->addWidget(selectReport);
    layout->addLayout(reportRow);

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    sharpenComboBox = new QComboBox;
    sharpenComboBox->setObjectName(QStringLiteral("SharpenComboBox"));
    sharpenComboBox->setMinimumWidth(100);
    sharpenComboBox->addItems({tr("Off"), tr("x 1"), tr("x 2"), tr("x 3"), tr("x 4"), tr("x 5")});
    // Connected after the entries are added, since adding the first one already changes the index.
    // This signal also fires when ReadSettings selects an entry, and the reading flag filters that
    // case out.
    connect(sharpenComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ApplicationSettingsDialog::RestartNeededSlot);
    // Steps may go down to zero, while the safety zone below starts at 0.01 and ends at 5.0.
    rotationStepSpinBox = StepSpinBox(0.0, 99.99);
    translationStepSpinBox = StepSpinBox(0.0, 99.99);
    safetyZoneSpinBox = StepSpinBox(0.01, 5.0);
    rotationStepSpinBox->setObjectName(QStringLiteral("RotationStepSpinBox"));
    translationStepSpinBox->setObjectName(QStringLiteral("TranslationStepSpinBox"));
    safetyZoneSpinBox->setObjectName(QStringLiteral("SafetyZoneSpinBox"));
    for (DoubleSpinBox* box : {rotationStepSpinBox, translationStepSpinBox})
        connect(box, QOverload<double, bool>::of(&DoubleSpinBox::valueChanged), this,
                &ApplicationSettingsDialog::RestartNeededSlot);
    form->addRow(tr("Default sharpen factor"), sharpenComboBox);
    form->addRow(tr("Rotation single step (in degrees)"), rotationStepSpinBox);
    form->addRow(tr("Translation single step (in mm)"), translationStepSpinBox);
    form->addRow(tr("Safety zone size (in mm)"), safetyZoneSpinBox);
    layout->addLayout(form);
    return tab;
}

// Builds the colour list and, beside it, three groups that act on the selected entry. The list and
// the groups are tied together by ColorsListItemClickedSlot, which enables the groups that apply
// to the entry.
QWidget* ApplicationSettingsDialog::BuildColorsTab()
{
    auto* tab = new QWidget;
    auto* layout = new QHBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    colorsList = new QListWidget;
    for (const ColorRow& row : kColorRows) {
        colorsList->addItem(tr(row.text));
        // Keeps colorIndexes parallel to the list: entry n of one belongs to row n of the other.
        // Sorting the list or inserting an entry without its index would make edits reach the
        // wrong colour.
        colorIndexes.push_back(row.index);
    }
    connect(colorsList, &QListWidget::currentRowChanged, this, &ApplicationSettingsDialog::ColorsListItemClickedSlot);
    layout->addWidget(colorsList);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(5, 5, 5, 5);
    auto* colorGroup = new QGroupBox(tr("Color"));
    auto* colorLayout = new QVBoxLayout(colorGroup);
    colorSwatch = new QWidget;
    colorSwatch->setObjectName(QStringLiteral("ColorSwatch"));
    colorSwatch->setMinimumSize(70, 20);
    colorSwatch->setAttribute(Qt::WA_StyledBackground);
    colorLayout->addWidget(colorSwatch, 400, Qt::AlignHCenter);
    pickColorButton = new QPushButton(tr("Pick"));
    pickColorButton->setAutoDefault(false);
    connect(pickColorButton, &QPushButton::clicked, this, &ApplicationSettingsDialog::PickColorPushButtonClickedSlot);
    colorLayout->addWidget(pickColorButton, 0, Qt::AlignHCenter);
    column->addWidget(colorGroup);

    auto* thicknessGroup = new QGroupBox(tr("Thickness"));
    auto* thicknessLayout = new QVBoxLayout(thicknessGroup);
    thicknessComboBox = new QComboBox;
    thicknessComboBox->setObjectName(QStringLiteral("ThicknessComboBox"));
    // The entries are the numbers 1 to 5 as text, and the text is what gets converted back to the
    // stored value, so the position plays no part.
    thicknessComboBox->setMaxCount(5);
    for (int i = 1; i <= 5; ++i)
        thicknessComboBox->addItem(QString::number(i));
    // The activated signal answers the user's choice alone. Selecting an entry from code, as
    // happens when another colour row is shown, therefore does not write a value back into the
    // map.
    connect(thicknessComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &ApplicationSettingsDialog::ThicknessComboBoxActivated);
    thicknessLayout->addWidget(thicknessComboBox);
    column->addWidget(thicknessGroup);

    auto* planeGroup = new QGroupBox(tr("Plane size"));
    auto* planeLayout = new QVBoxLayout(planeGroup);
    planeSizeComboBox = new QComboBox;
    planeSizeComboBox->setObjectName(QStringLiteral("PlaneSizeComboBox"));
    planeSizeComboBox->setMaxCount(8);
    for (int i = 1; i <= 8; ++i)
        planeSizeComboBox->addItem(QString::number(i));
    connect(planeSizeComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &ApplicationSettingsDialog::PlaneSizeComboBoxActivated);
    planeLayout->addWidget(planeSizeComboBox);
    column->addWidget(planeGroup);
    // An empty widget with a large stretch takes the spare height and keeps the three groups
    // together at the top.
    column->addWidget(new QWidget, 5000);
    layout->addLayout(column);
    return tab;
}

// Builds the tab for the folder that data is opened from. The folder can be typed as well as
// selected, and the check box and the text are stored separately, so switching the option off
// keeps the folder.
QWidget* ApplicationSettingsDialog::BuildPathsTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(5, 5, 5, 5);
    openPathCheckBox = new QCheckBox(tr("Always open data from following path"));
    connect(openPathCheckBox, &QCheckBox::clicked, this, &ApplicationSettingsDialog::RestartNeededSlot);
    layout->addWidget(openPathCheckBox, 0, Qt::AlignTop);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 5, 5, 5);
    openPathEdit = new QLineEdit;
    openPathEdit->setObjectName(QStringLiteral("OpenPathEdit"));
    openPathEdit->setMaximumWidth(340);
    auto* select = new QPushButton(tr("  Select  "));
    select->setAutoDefault(false);
    connect(select, &QPushButton::clicked, this, &ApplicationSettingsDialog::SelectPathPushButtonClickedSlot);
    row->addWidget(openPathEdit, 340);
    row->addWidget(select, 0, Qt::AlignLeft);
    layout->addLayout(row, 250);
    layout->setAlignment(row, Qt::AlignTop);
    return tab;
}

// Creates controls that appear on no tab but still hold settings. ReadSettings and WriteSettings
// use them like the visible ones, so their values make the round trip from store to control and
// back; without them both functions would work on pointers that were not set.
QWidget* ApplicationSettingsDialog::BuildUnshownControls()
{
    auto* holder = new QWidget(this);
    // The holder is a child of the dialog but is in none of its layouts. Hiding it keeps it from
    // being drawn over the tabs.
    holder->hide();
    auto* layout = new QVBoxLayout(holder);
    // Makes a check box and registers it with the field it stands for. The loops in ReadSettings
    // and WriteSettings then handle it, so a further plain flag needs a single call here and no
    // other line.
    const auto flagBox = [this](const QString& text, bool Settings::*flag, bool needsRestart) {
        auto* box = new QCheckBox(text);
        flagBoxes.emplace_back(box, flag);
        if (needsRestart)
            connect(box, &QCheckBox::clicked, this, &ApplicationSettingsDialog::RestartNeededSlot);
        return box;
    };

    auto* pictures = new QGroupBox(tr("Maximum size of added pictures (in pixels)"));
    pictures->setMinimumWidth(240);
    auto* picturesLayout = new QGridLayout(pictures);
    picturesLayout->setContentsMargins(5, 3, 5, 3);
    picturesLayout->setSpacing(2);
    maxPicturesWidthSpinBox = new QSpinBox;
    maxPicturesHeightSpinBox = new QSpinBox;
    maxPicturesWidthSpinBox->setObjectName(QStringLiteral("MaxPicturesWidthSpinBox"));
    maxPicturesHeightSpinBox->setObjectName(QStringLiteral("MaxPicturesHeightSpinBox"));
    // The lower limit of 50 also guarantees that the conversion to unsigned in WriteSettings meets
    // no negative number.
    for (QSpinBox* box : {maxPicturesWidthSpinBox, maxPicturesHeightSpinBox})
        box->setRange(50, 9999);
    picturesLayout->addWidget(new QLabel(tr("Width")), 0, 0);
    picturesLayout->addWidget(maxPicturesWidthSpinBox, 0, 1);
    picturesLayout->addWidget(new QLabel(tr("Height")), 1, 0);
    picturesLayout->addWidget(maxPicturesHeightSpinBox, 1, 1);
    layout->addWidget(pictures);
    picturesLayout->addWidget(flagBox(tr("Do not crop pictures"), &Settings::DoNotCropPictures, false), 2, 0, 1, 2);
    picturesLayout->addWidget(flagBox(tr("Do not apply to RTG"), &Settings::DoNotApplyForRTG, false), 3, 0, 1, 2);

    offsetStepSpinBox = new QDoubleSpinBox;
    offsetStepSpinBox->setObjectName(QStringLiteral("OffsetStepSpinBox"));
    offsetStepSpinBox->setRange(0.0, 1.0);
    offsetStepSpinBox->setDecimals(2);
    offsetStepSpinBox->setSingleStep(0.01);
    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(offsetStepSpinBox);
    offsetRow->addWidget(new QLabel(tr("Offset step in after positioning mode")));
    layout->addLayout(offsetRow);
    auto* sagittalRow = new QHBoxLayout;
    sagittalRotationSpinBox = new QSpinBox;
    sagittalRotationSpinBox->setObjectName(QStringLiteral("SagittalRotationSpinBox"));
    sagittalRotationSpinBox->setRange(0, 90);
    sagittalRow->addWidget(sagittalRotationSpinBox);
    sagittalRow->addWidget(new QLabel(tr("Initial sagittal views rotation (in agles)")));
    layout->addLayout(sagittalRow);

    layout->addWidget(flagBox(tr("Show ruler"), &Settings::ShowRuler, false));
    layout->addWidget(flagBox(tr("Show co-ordinate system"), &Settings::ShowCoordinate, false));
    exportToXmlCheckBox = flagBox(tr("Export measurements and analysis to XML file"), &Settings::ExportToXml, true);
    exportOcclusionCheckBox = new QCheckBox(tr("Force export occlusion statistics to XML file"));
    layout->addWidget(exportToXmlCheckBox);
    layout->addWidget(exportOcclusionCheckBox);
    // The occlusion export depends on the XML export and can be ticked only while that is on. It
    // is not registered through flagBox because its stored value depends on this state as well as
    // on the tick.
    connect(exportToXmlCheckBox, &QCheckBox::toggled, exportOcclusionCheckBox, &QCheckBox::setEnabled);
    layout->addWidget(
        flagBox(tr("Create Par-index segments from teeth measurements"), &Settings::CreateParIndexSegments, true));
    layout->addWidget(flagBox(tr("Show tips"), &Settings::ShowTips, false));
    layout->addWidget(flagBox(tr("Enable mod custom widget"), &Settings::AllowModCustomWidget, false));
    layout->addWidget(flagBox(tr("Set custom widget at startup"), &Settings::StartCustomWidget, false));
    layout->addWidget(flagBox(tr("Enable mod tabs"), &Settings::AllowEditTabs, false));
    layout->addWidget(
        flagBox(tr("Show information about new version at startup"), &Settings::ShowInfoAboutNewVersion, false));

    QWidget* grid = BuildGridPage();
    // Relies on BuildGridPage giving its page a grid layout. Rows 0 to 2 hold the plane boxes and
    // row 3 the two groups, so the startup box goes into row 4 across both columns.
    static_cast<QGridLayout*>(grid->layout())
        ->addWidget(flagBox(tr("Show grid at startup"), &Settings::ShowGridAtStartup, true), 4, 0, 1, 2);
    layout->addWidget(grid);
    layout->addWidget(BuildPictureTagPage());
    layout->addWidget(BuildArchesPage());
    return holder;
}

// Builds the grid controls so that a change is shown in the active scene at once. Besides its
// widget, a control gets a small function that copies just its own field; the rest of the scene's
// grid stays as it is, even where it differs from the dialog.
QWidget* ApplicationSettingsDialog::BuildGridPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // What each control copies from the controls' grid to the scene's.
    using Copy = void (*)(Geometry::GridState&, const Geometry::GridState&);
    // Lambdas without captures convert to the plain function pointer type Copy, which is what lets
    // them stand in an array and be passed to PreviewGrid.
    const Copy planeCopies[] = {[](Geometry::GridState& g, const Geometry::GridState& c) { g.showXY = c.showXY; },
                                [](Geometry::GridState& g, const Geometry::GridState& c) { g.showYZ = c.showYZ; },
                                [](Geometry::GridState& g, const Geometry::GridState& c) { g.showZX = c.showZX; }};
    // Display x, y and z move the grid's x, z and y.
    const Copy positionCopies[] = {
        [](Geometry::GridState& g, const Geometry::GridState& c) { g.position.x = c.position.x; },
        [](Geometry::GridState& g, const Geometry::GridState& c) { g.position.z = c.position.z; },
        [](Geometry::GridState& g, const Geometry::GridState& c) { g.position.y = c.position.y; }};
    // Display x, y and z turn the grid about its x, z and y.
    const Copy rotationCopies[] = {
        [](Geometry::GridState& g, const Geometry::GridState& c) { g.rotation[0] = c.rotation[0]; },
        [](Geometry::GridState& g, const Geometry::GridState& c) { g.rotation[2] = c.rotation[2]; },
        [](Geometry::GridState& g, const Geometry::GridState& c) { g.rotation[1] = c.rotation[1]; }};
    const QString planeTexts[] = {tr("XY-plane grid"), tr("YZ-plane grid"), tr("ZX-plane grid")};
    const QString axes[] = {tr("x"), tr("y"), tr("z")};
    auto* position = new QGroupBox(tr("Position"));
    auto* rotation = new QGroupBox(tr("Rotation"));
    auto* positionForm = new QFormLayout(position);
    auto* rotationForm = new QFormLayout(rotation);
    positionForm->setContentsMargins(5, 5, 5, 5);
    rotationForm->setContentsMargins(5, 5, 5, 5);
    // Creates one position or rotation box with a range symmetric about zero, such as -50 to 50,
    // and links it to the preview through its copy function.
    const auto valueBox = [this](QFormLayout* form, const QString& name, const QString& axis, double limit,
                                 Copy copy) {
        auto* box = new DoubleSpinBox;
        box->setObjectName(name);
        box->setRange(-limit, limit);
        form->addRow(axis, box);
        // The lambda takes neither the number nor the flag the signal carries: PreviewGrid reads
        // the boxes itself.
        connect(box, QOverload<double, bool>::of(&DoubleSpinBox::valueChanged), this,
                [this, copy] { PreviewGrid(copy); });
        return box;
    };
    for (std::size_t i = 0; i < 3; ++i) {
        gridPlaneBoxes[i] = new QCheckBox(planeTexts[i]);
        layout->addWidget(gridPlaneBoxes[i], static_cast<int>(i), 0, 1, 2);
        // The copy function is captured by value because the arrays end with this function, while
        // the connection lives on. The stateChanged signal also fires on setChecked, so loading
        // settings reaches PreviewGrid, which turns back while reading is set.
        connect(gridPlaneBoxes[i], &QCheckBox::stateChanged, this,
                [this, copy = planeCopies[i]] { PreviewGrid(copy); });
        // Picks a letter from the literal by index, giving object names such as GridPositionX for
        // 0 and GridRotationZ for 2.
        const QChar axis = QLatin1Char("XYZ"[i]);
        gridPositionBoxes[i] =
            valueBox(positionForm, QStringLiteral("GridPosition") + axis, axes[i], 50.0, positionCopies[i]);
        gridRotationBoxes[i] =
            valueBox(rotationForm, QStringLiteral("GridRotation") + axis, axes[i], 360.0, rotationCopies[i]);
    }
    layout->addWidget(position, 3, 0);
    layout->addWidget(rotation, 3, 1);
    return page;
}

// Builds five like groups, one per tag, with the tick and name on the left and the icon on the
// right. Ticks and names wait for WriteSettings, whereas a picked icon is written to its file
// directly.
QWidget* ApplicationSettingsDialog::BuildPictureTagPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (std::size_t tag = 0; tag < 5; ++tag) {
        auto* group = new QGroupBox(tr(kTagTitles[tag]));
        auto* row = new QHBoxLayout(group);
        auto* left = new QVBoxLayout;
        useTagBoxes[tag] = new QCheckBox(tr("Use this tag"));
        tagNameEdits[tag] = new QLineEdit;
        left->addWidget(useTagBoxes[tag]);
        left->addWidget(tagNameEdits[tag]);
        auto* right = new QVBoxLayout;
        tagIconLabels[tag] = new QLabel;
        tagIconLabels[tag]->setMinimumSize(kTagIconWidth, kTagIconHeight);
        auto* pick = new QPushButton(tr("Pick icon"));
        pick->setObjectName(QStringLiteral("PickTagIcon%1").arg(tag + 1));
        pick->setAutoDefault(false);
        // The index is captured by value, since the loop variable is gone when the button is
        // pressed. It counts from 0, while the button names and icon files count from 1.
        connect(pick, &QPushButton::clicked, this, [this, tag] { PickTagIcon(static_cast<int>(tag)); });
        right->addWidget(tagIconLabels[tag]);
        right->addWidget(pick);
        row->addLayout(left, 1000);
        row->addLayout(right);
        layout->addWidget(group);
    }
    return page;
}

QWidget* ApplicationSettingsDialog::BuildArchesPage()
{
    // The arch kinds the lists offer are not given in this edition: both lists stay empty. An
    // item (its data the arch kind) switches its kind as it is checked.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // Pairs a title with the slot of that jaw, so one loop can build both lists and connect them
    // differently.
    const std::pair<QString, void (ApplicationSettingsDialog::*)(QListWidgetItem*)> lists[] = {
        {tr("Maxilla arches"), &ApplicationSettingsDialog::ArchesMaxillaListItemClickedSlot},
        {tr("Mandible arches"), &ApplicationSettingsDialog::ArchesMandibleListItemClickedSlot}};
    for (const auto& [title, slot] : lists) {
        auto* group = new QGroupBox(title);
        auto* list = new QListWidget;
        list->setObjectName(QStringLiteral("Cephalometry"));
        // The itemChanged signal reports a change of text or data as well as of the tick; the slot
        // therefore reads the current check state rather than assuming that it was toggled.
        connect(list, &QListWidget::itemChanged, this, slot);
        (new QVBoxLayout(group))->addWidget(list);
        layout->addWidget(group);
    }
    return page;
}

void ApplicationSettingsDialog::ArchesMaxillaListItemClickedSlot(QListWidgetItem* item)
{
    SwitchArch(item);
}

void ApplicationSettingsDialog::ArchesMandibleListItemClickedSlot(QListWidgetItem* item)
{
    SwitchArch(item);
}

// Shared by the slots of both jaws, because the kind stored in the item is enough to identify the
// arch. The change goes to the store directly, without waiting for WriteSettings, and the controls
// are then filled again from the store.
void ApplicationSettingsDialog::SwitchArch(QListWidgetItem* item)
{
    if (!item)
        return;
    // An item without a number under this role counts as kind 0, since toInt gives 0 when it
    // cannot convert.
    const int kind = item->data(Qt::UserRole).toInt();
    Utils::WriteLog("Choosen %d", kind);
    store.SetArchEnabled(kind, item->checkState() == Qt::Checked);
    ReadSettings(store);
}

// Applies the change of one grid control to the active scene. The controls' values are gathered
// into a complete grid state, and copy then carries over the field of the control that was
// touched.
void ApplicationSettingsDialog::PreviewGrid(void (*copy)(Geometry::GridState&, const Geometry::GridState&))
{
    // Gives up while settings are being loaded, without a study, without an active scene or
    // without a grid. The checks run in this order, so no null pointer is followed.
    Geometry::Geometry* scene = study && !reading ? study->GetActiveGeometry() : nullptr;
    Geometry::Grid* grid = scene ? scene->GetGrid() : nullptr;
    if (!grid)
        return;
    const auto value = [](const DoubleSpinBox* box) { return static_cast<float>(box->value()); };
    // FromDisplay turns the values in display axes into the grid's own axes. That is why the copy
    // functions pair display y with the grid's z, and display z with the grid's y.
    const Geometry::GridState controls = Geometry::GridState::FromDisplay(
        Math::Point(value(gridPositionBoxes[0]), value(gridPositionBoxes[1]), value(gridPositionBoxes[2])),
        Math::Point(value(gridRotationBoxes[0]), value(gridRotationBoxes[1]), value(gridRotationBoxes[2])),
        gridPlaneBoxes[0]->isChecked(), gridPlaneBoxes[1]->isChecked(), gridPlaneBoxes[2]->isChecked());
    // The state is changed in place and the owner told afterwards, so that whoever reacts to the
    // notice finds the new values.
    copy(grid->GetState(), controls);
    grid->NotifyOwner();
}

// Gives the icon file of a tag counted from 0: tag 0 is tag1.png and tag 4 is tag5.png in the
// images folder.
QString ApplicationSettingsDialog::TagIconPath(int tag) const
{
    // The number is filled into the file name before the folder is put in front, so a folder whose
    // own name contains %1 stays untouched.
    return QString::fromStdWString(Utils::WithTrailingSeparator(store.GetImagesFolder())) +
        QStringLiteral("tag%1.png").arg(tag + 1);
}

// Lets the user choose a picture and stores it as the icon of the tag. The label changes last,
// after the file has been written, so on a failure it still shows the previous icon.
void ApplicationSettingsDialog::PickTagIcon(int tag)
{
    const QStringList files = QFileDialog::getOpenFileNames(
        nullptr, tr("Select icon to tag"), QString::fromStdWString(store.GetOpenPath()),
        tr("Image files (*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.bmp;*.tif;*.tiff;)"));
    // The dialog accepts several files, but the first one alone is used; an empty list means it
    // was cancelled.
    if (files.isEmpty())
        return;
    // Remembered before the picture is read, so the next file dialog starts in this folder even if
    // the file turns out not to be a picture.
    store.SetOpenPath(Utils::GetFolder(files.constFirst().toStdWString()));
    const QImage picture(files.constFirst());
    if (picture.isNull()) {
        Utils::WriteLog("ApplicationSettingsDialog::PickTagIcon cannot read the picture (1)");
        QMessageBox::critical(this, tr("Select icon to tag"), tr("File load error. Format is not recognizable."));
        return;
    }
    // The proportions are not kept: a picture of 300 by 300 is squeezed to 75 by 100. This way the
    // icon fills the label exactly.
    const QImage icon = picture.scaled(kTagIconWidth, kTagIconHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Saving does not create folders, so the images folder is made first. If that fails, the save
    // below fails too and reports it.
    QDir().mkpath(QString::fromStdWString(store.GetImagesFolder()));
    if (!icon.save(TagIconPath(tag))) {
        Utils::WriteLog("ApplicationSettingsDialog::PickTagIcon cannot write the icon (2)");
        QMessageBox::critical(this, tr("Select icon to tag"),
                              tr("The icon could not be written to %1.").arg(TagIconPath(tag)));
        return;
    }
    tagIconLabels[static_cast<std::size_t>(tag)]->setPixmap(QPixmap::fromImage(icon));
}

// Fills the controls and the three local maps from the given settings, which may be the store or
// its defaults. The store itself is not changed, so loading defaults has no lasting effect until
// WriteSettings runs.
void ApplicationSettingsDialog::ReadSettings(const ApplicationSettings::Settings& from)
{
    // Raised for the whole run, since some of the setters below emit the same signals as a user's
    // edit.
    reading = true;
    // An exclusive radio button that is checked cannot be unchecked from code. Lifting the rule
    // for a moment lets both end up unchecked when the stored value is neither 0 nor 1.
    systemSeparatorRadio->setAutoExclusive(false);
    dotSeparatorRadio->setAutoExclusive(false);
    systemSeparatorRadio->setChecked(from.DecimalSeparator == 0);
    dotSeparatorRadio->setChecked(from.DecimalSeparator == 1);
    systemSeparatorRadio->setAutoExclusive(true);
    dotSeparatorRadio->setAutoExclusive(true);
    eyesDistanceSpinBox->setValue(from.EyesDistanceInStereoMode);
    maxRedSpinBox->setValue(from.MaximumRedColorInStereoMode);
    maxCyanSpinBox->setValue(from.MaximumCyanColorInStereoMode);
    onlyOneCopyCheckBox->setChecked(from.AllowOnly1Copy);
    displayPlanesCheckBox->setChecked(from.DisplayPlanesAtTheEndOfTheMeasurements);
    shiningModelsCheckBox->setChecked(from.ShowShiningModel);
    implantOutlineCheckBox->setChecked(from.ShowImplantsOutlineOnly);
    moveImplantsIn3DCheckBox->setChecked(from.MoveAndRotateImplantsIn3DView);
    importDicomInfoCheckBox->setChecked(from.ShowImportDICOMInformationDialog);
    outlineAndProjectionCheckBox->setChecked(from.Show3DObjectsOutlineAnd2DProjection);
    mpiCheckBox->setChecked(from.mpiVisualizationEnabled);
    alignViewCheckBox->setChecked(from.AlignViewWhenImplantMoved);
    waferSlopeCheckBox->setChecked(from.CreateWaferSlope);
    dicomReportEdit->setText(QString::fromStdWString(from.DicomReportLocation));
    // The position in the list is the factor itself: 0 is "Off" and 3 is "x 3". Entries must keep
    // that order.
    sharpenComboBox->setCurrentIndex(from.SharpenFactor);
    rotationStepSpinBox->SetValueNoSignal(from.RotationStep);
    translationStepSpinBox->SetValueNoSignal(from.TranslationStep);
    safetyZoneSpinBox->SetValueNoSignal(from.SafetyZoneSize);
    openPathCheckBox->setChecked(from.OpenPath.Enabled);
    // The defaults name no folder: the one chosen stays.
    if (!from.OpenPath.Path.empty())
        openPathEdit->setText(QString::fromStdWString(from.OpenPath.Path));
    maxPicturesWidthSpinBox->setValue(static_cast<int>(from.MaxPicturesWidth));
    maxPicturesHeightSpinBox->setValue(static_cast<int>(from.MaxPicturesHeight));
    offsetStepSpinBox->setValue(from.OffsetStep);
    sagittalRotationSpinBox->setValue(static_cast<int>(from.InitialSagitalViewRotation));
    for (const auto& [box, flag] : flagBoxes)
        box->setChecked(from.*flag);
    exportOcclusionCheckBox->setChecked(from.ExportOcclusionToXml);
    // Set explicitly because the toggled signal of the XML box comes only when its state changes;
    // loading the same state again would otherwise leave this box as it was.
    exportOcclusionCheckBox->setEnabled(from.ExportToXml);
    for (std::size_t i = 0; i < 3; ++i) {
        gridPlaneBoxes[i]->setChecked(from.*kGridPlanes[i]);
        gridPositionBoxes[i]->SetValueNoSignal(from.*kGridPosition[i]);
        gridRotationBoxes[i]->SetValueNoSignal(from.*kGridRotation[i]);
    }
    for (std::size_t tag = 0; tag < 5; ++tag) {
        useTagBoxes[tag]->setChecked(from.*kUseTag[tag]);
        tagNameEdits[tag]->setText(QString::fromStdWString(from.*kTagName[tag]));
        // The icons come from the images folder of the store, whichever settings are being loaded.
        // A missing or unreadable file gives a null pixmap, which leaves the label empty.
        tagIconLabels[tag]->setPixmap(QPixmap(TagIconPath(static_cast<int>(tag))));
    }
    // Working copies: the colour, thickness and size controls change these maps, and the store
    // receives them in WriteSettings.
    colors = from.Colors;
    thickness = from.Thickness;
    planesSize = from.PlanesSize;
    // Shows the selected entry again, since its values may differ in the maps just copied. It has
    // to follow the three assignments.
    ColorsListItemClickedSlot(colorsList->currentRow());
    reading = false;
}

// Copies the controls and the working maps into the store in memory; saving to disk is left to the
// caller. What ReadSettings loads has to be written here too, or an edit of it would be lost on
// confirming.
void ApplicationSettingsDialog::WriteSettings()
{
    // With neither button checked the stored separator is left alone, which preserves a value that
    // the dialog cannot show.
    if (dotSeparatorRadio->isChecked())
        store.DecimalSeparator = 1;
    else if (systemSeparatorRadio->isChecked())
        store.DecimalSeparator = 0;
    store.EyesDistanceInStereoMode = eyesDistanceSpinBox->value();
    // The spin boxes run from 0 to 255, so the value fits the eight-bit field without loss.
    store.MaximumRedColorInStereoMode = static_cast<std::uint8_t>(maxRedSpinBox->value());
    store.MaximumCyanColorInStereoMode = static_cast<std::uint8_t>(maxCyanSpinBox->value());
    store.AllowOnly1Copy = onlyOneCopyCheckBox->isChecked();
    store.DisplayPlanesAtTheEndOfTheMeasurements = displayPlanesCheckBox->isChecked();
    store.ShowShiningModel = shiningModelsCheckBox->isChecked();
    store.ShowImplantsOutlineOnly = implantOutlineCheckBox->isChecked();
    store.MoveAndRotateImplantsIn3DView = moveImplantsIn3DCheckBox->isChecked();
    store.ShowImportDICOMInformationDialog = importDicomInfoCheckBox->isChecked();
    store.OpenPath.Enabled = openPathCheckBox->isChecked();
    store.CreateWaferSlope = waferSlopeCheckBox->isChecked();
    store.AlignViewWhenImplantMoved = alignViewCheckBox->isChecked();
    store.Show3DObjectsOutlineAnd2DProjection = outlineAndProjectionCheckBox->isChecked();
    store.mpiVisualizationEnabled = mpiCheckBox->isChecked();
    // An empty text keeps the folder already stored, matching ReadSettings, which does not show an
    // empty path either.
    if (!openPathEdit->text().isEmpty())
        store.OpenPath.Path = openPathEdit->text().toStdWString();
    store.Colors = colors;
    store.Thickness = thickness;
    store.PlanesSize = planesSize;
    store.RotationStep = static_cast<float>(rotationStepSpinBox->value());
    store.TranslationStep = static_cast<float>(translationStepSpinBox->value());
    store.SafetyZoneSize = static_cast<float>(safetyZoneSpinBox->value());
    store.SetSharpenFactor(sharpenComboBox->currentIndex());
    store.DicomReportLocation = dicomReportEdit->text().toStdWString();
    store.MaxPicturesWidth = static_cast<unsigned int>(maxPicturesWidthSpinBox->value());
    store.MaxPicturesHeight = static_cast<unsigned int>(maxPicturesHeightSpinBox->value());
    store.OffsetStep = static_cast<float>(offsetStepSpinBox->value());
    store.InitialSagitalViewRotation = static_cast<unsigned int>(sagittalRotationSpinBox->value());
    // The field comes from the pair made in flagBox, so the order of the boxes does not matter
    // here.
    for (const auto& [box, flag] : flagBoxes)
        store.*flag = box->isChecked();
    // A tick in a disabled box does not count: with the XML export off, false is stored although
    // the box may still look ticked.
    store.ExportOcclusionToXml = exportOcclusionCheckBox->isChecked() && exportOcclusionCheckBox->isEnabled();
    for (std::size_t i = 0; i < 3; ++i) {
        store.*kGridPlanes[i] = gridPlaneBoxes[i]->isChecked();
        store.*kGridPosition[i] = static_cast<float>(gridPositionBoxes[i]->value());
        store.*kGridRotation[i] = static_cast<float>(gridRotationBoxes[i]->value());
    }
    for (std::size_t tag = 0; tag < 5; ++tag) {
        store.*kUseTag[tag] = useTagBoxes[tag]->isChecked();
        store.*kTagName[tag] = tagNameEdits[tag]->text().toStdWString();
    }
}

// Confirms in a fixed order: the safety question, the copy to the store, the restart notice, the
// save and the closing of the dialog. The question comes first because after it there is no way
// back to the controls.
void ApplicationSettingsDialog::OkButtonClickedSlot()
{
    // The margin of 0.001 keeps the limit itself from raising the warning through binary rounding.
    // The box works in hundredths, so a value 0.01 below the limit still raises it.
    if (safetyZoneSpinBox->value() <= kSecureSafetyZone - 0.001) {
        const QString text =
            QCoreApplication::translate("QLabel", "Safety zone is set bellow secure value (%1 mm). We do not recommend "
                                                  "to use it. Are you still want to continue?")
                .arg(QLocale().toString(kSecureSafetyZone, 'f', 2));
        // An answer other than Yes leaves the dialog open with the store unchanged, so the size
        // can be corrected.
        const auto answer = QMessageBox::warning(nullptr, QCoreApplication::translate("QLabel", "Warning"), text,
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        if (answer != QMessageBox::Yes)
            return;
    }
    WriteSettings();
    if (restartNeeded)
        QMessageBox::information(this, tr("Warning"), tr("To apply settings please restart application"));
    // A failed save does not hold the dialog open. The values are already in the store in memory,
    // and the message names the file that could not be written.
    if (!store.Save())
        QMessageBox::warning(this, tr("Settings"),
                             tr("The settings could not be saved to %1. They apply until the program ends.")
                                 .arg(QString::fromStdWString(store.GetSettingsFilePath())));
    accept();
}

// Closes without WriteSettings, so the values waiting in the controls and in the three working
// maps are dropped.
void ApplicationSettingsDialog::CancelButtonClickedSlot()
{
    reject();
}

// Loads the defaults into the controls as if the user had entered them. Ok is still needed to
// store them, and Cancel drops them.
void ApplicationSettingsDialog::ResetToDefaultClickedSlot()
{
    ReadSettings(*store.Defaults());
}

// Translates the selected row into the key of the three maps: row 1 gives 6. Without a selection
// the row is -1 and so is the result, which the callers look up like another key and handle when
// it is not found.
int ApplicationSettingsDialog::CurrentColorIndex() const
{
    const int row = colorsList->currentRow();
    return row >= 0 && row < static_cast<int>(colorIndexes.size()) ? colorIndexes[static_cast<std::size_t>(row)] : -1;
}

void ApplicationSettingsDialog::ShowColor(const Math::Color& color)
{
    colorSwatch->setStyleSheet(SwatchStyle(color.Red255(), color.Green255(), color.Blue255()));
}

// Brings the three groups in line with the selected entry. The row passed in is ignored in favour
// of the list's current row, so the slot serves both the signal and the direct call from
// ReadSettings.
void ApplicationSettingsDialog::ColorsListItemClickedSlot(int)
{
    const int index = CurrentColorIndex();
    const auto color = colors.find(index);
    // An entry missing from a map disables the control for it, because there would be no value to
    // change. The control keeps what it last showed. Thickness and plane size follow the same rule
    // with their own maps.
    pickColorButton->setEnabled(color != colors.end());
    if (color != colors.end())
        ShowColor(color->second);
    const auto width = thickness.find(index);
    thicknessComboBox->setEnabled(width != thickness.end());
    if (width != thickness.end())
        SelectNumber(thicknessComboBox, width->second);
    const auto size = planesSize.find(index);
    planeSizeComboBox->setEnabled(size != planesSize.end());
    if (size != planesSize.end())
        SelectNumber(planeSizeComboBox, size->second);
}

// Changes the colour of the selected entry in the working map and shows it on the swatch; the
// store is not touched until the dialog is confirmed.
void ApplicationSettingsDialog::PickColorPushButtonClickedSlot()
{
    QColorDialog dialog;
    dialog.setOption(QColorDialog::ShowAlphaChannel, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    colorSwatch->setStyleSheet(SwatchStyle(chosen.red(), chosen.green(), chosen.blue()));
    // Looked up by find rather than by the index operator, which would insert an entry for a key
    // that has none.
    const auto color = colors.find(CurrentColorIndex());
    if (color != colors.end())
        color->second.SetRGB255(chosen.red(), chosen.green(), chosen.blue());
}

// Writes the chosen number to the working map of the selected entry. The combo box is disabled for
// an entry without a thickness, and the test covers that case a second time.
void ApplicationSettingsDialog::ThicknessComboBoxActivated(int)
{
    const auto width = thickness.find(CurrentColorIndex());
    if (width != thickness.end())
        width->second = thicknessComboBox->currentText().toInt();
}

// Does for plane sizes what ThicknessComboBoxActivated does for thicknesses, in a separate map: an
// entry can have one value without the other.
void ApplicationSettingsDialog::PlaneSizeComboBoxActivated(int)
{
    const auto size = planesSize.find(CurrentColorIndex());
    if (size != planesSize.end())
        size->second = planeSizeComboBox->currentText().toInt();
}

void ApplicationSettingsDialog::SelectPathPushButtonClickedSlot()
{
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::Directory);
    // Cancelling leaves the present folder in place. The selected one goes into the text field and
    // reaches the store through WriteSettings.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        openPathEdit->setText(dialog.selectedFiles().constFirst());
}

void ApplicationSettingsDialog::SelectDicomReportLocation()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select dicom report location"), QString(),
                                                             QFileDialog::ShowDirsOnly);
    // An empty result means the dialog was cancelled, and the location shown so far stays.
    if (!folder.isEmpty())
        dicomReportEdit->setText(folder);
}

// Notes that a restart is needed; the message itself waits until the user confirms. Signals with
// arguments can be connected here because Qt lets a slot take fewer than the signal sends.
void ApplicationSettingsDialog::RestartNeededSlot()
{
    // The flag is set and not taken back: changing a value and then returning to the old one still
    // brings up the message.
    if (!reading)
        restartNeeded = true;
}

} // namespace Tovo::Components
