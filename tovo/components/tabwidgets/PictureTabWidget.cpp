/*
 * Shows the pictures of a study and image files from folders in one list, and lets the user add,
 * change, export and view them. UpdateImagesWhenFilterChange fills the list's cells and
 * PictureOfCell turns a cell back into a picture, so both must see the same filter and the same
 * externalImages. The picture actions start from Selected(), branch on whether the picture belongs
 * to the study or is a file, and then tell the scene and the study. Calibration, notes and
 * floating windows stay open after the call that made them, so they find their picture again by
 * address or key before using it. CreateContents has to run before the other methods, because it
 * makes the widgets and actions they use.
 */
#include "tovo/components/tabwidgets/PictureTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/MakeIcon.h"
#include "tovo/components/PersonalInformationDialog.h"
#include "tovo/components/ViewPictureWidget.h"
#include "tovo/components/notes/NoteInfoDialog.h"
#include "tovo/components/pictures/CropPictureWidget.h"
#include "tovo/components/pictures/EditPictureWidget.h"
#include "tovo/components/pictures/PictureEditWidgets.h"
#include "tovo/components/pictures/PictureInfoDialog.h"
#include "tovo/components/pictures/PictureListView.h"
#include "tovo/components/pictures/TakePictureDialog.h"
#include "tovo/components/pictures/ViewPictureWidgetFloating.h"
#include "tovo/components/pictures/ViewPictureWidgetWithNotes.h"
#include "tovo/components/pictures/ViewScreenShotSource.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/HistoryManager.h"
#include "tovo/history/HistorySet.h"
#include "tovo/history/images/HistoryCommandExternalImage.h"
#include "tovo/images/ExternalImage.h"
#include "tovo/images/InternalImage.h"
#include "tovo/images/PictureListCreator.h"
#include "tovo/studies/PersonalInformation.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDomDocument>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryFile>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Tovo::Components {

namespace {

QString Q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// The folder part of a path, up to and including its last separator.
std::wstring FolderOf(const QString& path)
{
    // Both separators are looked for, so "C:\pics/a.jpg" gives "C:\pics/". Without a separator
    // both searches return -1, cut + 1 is 0 and the result is empty.
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.left(cut + 1).toStdWString();
}

// A picture name made into one file name of a folder: separators, control characters and the
// characters file systems refuse become "_", leading dots go, and an empty result is "picture".
QString FileNameOf(const QString& name)
{
    // Worked through, "..a/b" becomes "..a_b" in the first loop and "a_b" in the second. A name of
    // only dots and spaces ends up empty and becomes "picture". No extension is added here;
    // callers that need one append it.
    QString safe;
    for (const QChar c : name)
        safe += c.isPrint() && !QStringLiteral("/\\:*?\"<>|").contains(c) ? c : QLatin1Char('_');
    // Leading dots would hide the file or name a folder above.
    while (safe.startsWith(QLatin1Char('.')) || safe.startsWith(QLatin1Char(' ')))
        safe.remove(0, 1);
    // The loop above has already taken spaces from the front, so this matters for the end of the
    // name, where a space would stand just before the extension.
    safe = safe.trimmed();
    if (safe.isEmpty())
        safe = QStringLiteral("picture");
    return safe;
}

// The available area of the primary screen.
QRect Desktop()
{
    // The available geometry leaves out task bars and docks, so windows sized from it do not reach
    // under them.
    return QApplication::primaryScreen()->availableGeometry();
}

// The names of the actions, in the order they are made, with their slots.
struct ActionEntry {
    // The text is both the key in the actions map and the source text for tr(). Changing its
    // spelling means changing the lookups by that text and the translations too.
    const char* text;
    void (PictureTabWidget::*slot)();
};

} // namespace

PictureTabWidget::PictureTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName(QStringLiteral("Pictures"));
    setMinimumSize(150, 100);
    // CreateContents may run now or later, so nothing that needs the list, the filter or the
    // actions belongs in this constructor.
    CreateContentsNowOrOnFirstUse();
}

// Builds the widgets and their connections in an order that matters: actions first, then the
// widgets that read them, then the signals that cause a refresh, and last the calls that set texts
// and enabled states on all of it.
void PictureTabWidget::CreateContents()
{
    externalImages = std::make_unique<Images::ExternalImageList>(this);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());
    // The button and the tool bar below look their actions up with operator[], which would add a
    // null entry for a text that is not yet there.
    CreateActions();
    takePictureButton = new QPushButton(this);
    takePictureButton->setEnabled(actions["Take picture"]->isEnabled());
    takePictureButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(takePictureButton, &QPushButton::clicked, this, &PictureTabWidget::TakePictureActionTriggered);
    toolBar = new QToolBar(this);
    toolBar->setIconSize(QSize(32, 32));
    toolBar->addAction(actions["Take picture"]);
    toolBar->addAction(actions["Add picture"]);
    filter = new QLineEdit(this);
    // textEdited fires for typing only, not for setText. SetStudy can therefore clear the filter
    // without starting a refresh.
    connect(filter, &QLineEdit::textEdited, this, &PictureTabWidget::UpdateImagesWhenFilterChange);
    externalCheckBox = new QCheckBox(this);
    modelFolderCheckBox = new QCheckBox(this);
    // The long texts do not widen the dock and its neighbours: they are cut where the tab is narrow.
    for (QCheckBox* box : {externalCheckBox, modelFolderCheckBox})
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(externalCheckBox, &QCheckBox::stateChanged, this, &PictureTabWidget::stateChangedTriggered);
    connect(modelFolderCheckBox, &QCheckBox::stateChanged, this, &PictureTabWidget::stateChangedTriggered);
    list = new PictureListView(this);
    layout->addWidget(toolBar);
    layout->addWidget(takePictureButton, 0, Qt::AlignHCenter);
    layout->addWidget(filter);
    layout->addWidget(externalCheckBox);
    layout->addWidget(modelFolderCheckBox);
    // The large stretch factor gives the spare height to the list, while the rows above keep the
    // height they ask for.
    layout->addWidget(list, 5000);
    auto* contents = new QWidget(this);
    contents->setLayout(layout);
    setWidget(contents);
    takePictureButton->hide();
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &PictureTabWidget::customContextMenuRequestedSlot);
    connect(list, &PictureListView::mouseDoubleClicked, this, &PictureTabWidget::ListMouseDoubleClickedSlot);
    // Becoming visible refreshes the list, which reads the filter, the check boxes and the list
    // itself. The connection is made only after all of these exist.
    connect(this, &QDockWidget::visibilityChanged, this, &PictureTabWidget::visibilityChangedSlot);
    m_TabVisible = false;
    // Retranslate and SetStudy write to the check boxes, the button, the filter and the actions,
    // so they close the method. With a null study the actions that need a scene start disabled.
    Retranslate();
    SetStudy(nullptr);
}

// Deletes the windows that were made without a parent and that Qt would therefore not delete
// together with this tab.
PictureTabWidget::~PictureTabWidget()
{
    if (notesViewer) {
        notesViewer->hide();
        delete notesViewer;
    }
    // The viewer inside is a child of this window and goes with it. Closing the window only hides
    // it, so it may still exist here long after the user has finished with it.
    delete calibrationWindow;
    // A window the user has closed deleted itself, its QPointer is null and the delete does
    // nothing. Deleting an open window of a file runs its destroyed handler, which reads
    // externalImages; that is still possible here because members are destroyed after this body.
    for (auto& [key, floating] : floatingWindows)
        delete floating.window.data();
}

// Fills the actions map that the tool bar, the context menu, SetStudy and GetAction read. The
// actions are children of this tab, so a menu that shows them can be deleted without taking them
// along.
void PictureTabWidget::CreateActions()
{
    const ActionEntry entries[] = {
        {"Take picture", &PictureTabWidget::TakePictureActionTriggered},
        {"Add picture", &PictureTabWidget::AddPictureActionTriggered},
        {"Remove picture", &PictureTabWidget::RemovePictureActionTriggered},
        {"Export picture", &PictureTabWidget::ExportPictureActionTriggered},
        {"Export all pictures", &PictureTabWidget::ExportAllPictureActionTriggered},
        {"Calibrate picture", &PictureTabWidget::CalibratePictureActionTriggered},
        {"Change picture name and description", &PictureTabWidget::PictureInfoActionTriggered},
        {"Rotate left", &PictureTabWidget::RotateLeftActionTriggered},
        {"Rotate right", &PictureTabWidget::RotateRightActionTriggered},
        {"Mirror horizontaly", &PictureTabWidget::MirrorHorizontalyActionTriggered},
        {"Mirror verticaly", &PictureTabWidget::MirrorVerticalyActionTriggered},
        {"Crop picture", &PictureTabWidget::CadrClickedSlot},
        {"Adjustments", &PictureTabWidget::AdjustmentClickedSlot},
        {"Edit", &PictureTabWidget::EditClickedSlot},
        {"Rotate", &PictureTabWidget::RotateClickedSlot},
        {"Move up", &PictureTabWidget::MoveUpClickedSlot},
        {"Move down", &PictureTabWidget::MoveDownClickedSlot},
        {"Generate cephalometry picture", &PictureTabWidget::GenerateCephalometryPicClickedSlot},
        {"Set as cephalogram", &PictureTabWidget::SetAsCephalogramClickedSlot},
        {"Set as personal", &PictureTabWidget::SetAsPersonalClickedSlot},
        {"Reset picture planes", &PictureTabWidget::ResetPicturePlanesClickedSlot},
        {"Show as floating window", &PictureTabWidget::ShowFloatingActionTriggered},
    };
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    for (const ActionEntry& entry : entries) {
        auto* action = new QAction(this);
        connect(action, &QAction::triggered, this, entry.slot);
        actions[entry.text] = action;
    }
    actions["Take picture"]->setIcon(MakeIcon(Q(settings.GetLayoutPath(L"toolbar/screenshot.png"))));
    actions["Add picture"]->setIcon(MakeIcon(Q(settings.GetLayoutPath(L"toolbar/addpicture.png"))));
    // The position in this array is the plane number given to SetBigImagePicture: "DSD" is 0,
    // "Background" 1, "Foreground" 2, "Left" 3 and "Right" 4. Reordering the names would send
    // pictures to other planes.
    const char* planes[] = {"DSD", "Background", "Foreground", "Left", "Right"};
    for (int plane = 0; plane < 5; ++plane) {
        auto* action = new QAction(this);
        // plane is captured by value, so an action keeps its own number after the loop variable
        // has moved on.
        connect(action, &QAction::triggered, this, [this, plane] { SetImageClickedSlot(plane); });
        actions[planes[plane]] = action;
    }
}

// Sets the texts from their English sources, at creation and again on a language change. The map
// keys stay English, so lookups do not depend on the language in use.
void PictureTabWidget::Retranslate()
{
    externalCheckBox->setText(tr("Show external pictures"));
    modelFolderCheckBox->setText(tr("Show pictures from model directory"));
    for (auto& [text, action] : actions)
        action->setText(tr(text.c_str()));
    takePictureButton->setText(QStringLiteral(" %1 ").arg(tr("Take picture")));
}

void PictureTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    // The base class gets the event too, language changes included, so its own handling still
    // takes place.
    TabVisibility::changeEvent(event);
}

QSize PictureTabWidget::sizeHint() const
{
    // A height hint of 0 leaves the height to the dock layout; the minimum size set in the
    // constructor still applies.
    return QSize(150, 0);
}

QAction* PictureTabWidget::GetAction(const char* text) const
{
    // find is used instead of operator[], so an unknown text gives nullptr and adds no empty entry
    // to the map, which Retranslate would then dereference.
    const auto found = actions.find(text);
    return found == actions.end() ? nullptr : found->second;
}

// ---- Study, refresh and selection ----

void PictureTabWidget::SetStudy(Studies::Study* newStudy)
{
    // The tab keeps the pointer without owning it, and null means that no study is open. Only
    // enabled states and the filter text change here; the list keeps its cells until the next
    // refresh.
    study = newStudy;
    actions["Take picture"]->setEnabled(true);
    takePictureButton->setEnabled(true);
    // Adding pictures and listing the model's folder are offered only when the study has an active
    // scene, while taking a picture stays enabled even without a study.
    const bool scene = study && study->GetActiveGeometry();
    modelFolderCheckBox->setEnabled(scene);
    actions["Add picture"]->setEnabled(scene);
    if (!scene)
        filter->setText(QString());
}

void PictureTabWidget::SetTabVisible(bool visible)
{
    // Only becoming visible brings the list up to date; hiding the tab costs no refresh.
    if (visible)
        UpdateImagesWhenFilterChange();
    TabVisibility::SetTabVisible(visible);
}

void PictureTabWidget::visibilityChangedSlot(bool visible)
{
    SetTabVisible(visible);
}

void PictureTabWidget::stateChangedTriggered(int)
{
    UpdateImagesWhenFilterChange();
}

// Names a picture in a way that outlasts a refresh. A study picture is named by its address behind
// an "@", which lasts as long as the object does. A file is named by its path, because its object
// is replaced when the files are read again. No picture gives an empty key.
std::wstring PictureTabWidget::KeyOf(const Picture& picture)
{
    if (picture.internal)
        return L"@" + std::to_wstring(reinterpret_cast<std::uintptr_t>(picture.internal));
    return picture.external ? picture.external->GetPath() : std::wstring();
}

// Rebuilds the list from the filter, the check boxes and the study, then puts the selection back
// and updates the floating windows. Cells are numbered through both groups: with 3 study pictures
// and 2 files, the files get cells 3 and 4.
void PictureTabWidget::UpdateImagesWhenFilterChange()
{
    // The selection follows its picture, not its cell number.
    const std::wstring selected = KeyOf(Selected());
    const std::vector<Images::InternalImage*> internal =
        Images::PictureListCreator::GetInternalImageList(study, false, filter->text().toStdWString());
    // From here on the old cells and the old filter are gone. The key of the selection had to be
    // taken before, since Selected() goes through both.
    list->Clear();
    // PictureOfCell reads the filter back from the list and not from the edit field, so a cell is
    // resolved with the text it was made with, even when the field has changed since.
    list->SetFilter(filter->text());
    int cells = 0;
    for (Images::InternalImage* picture : internal) {
        if (picture)
            list->AppendPicture(cells++);
    }
    if (externalImages) {
        std::wstring modelFolder, modelName;
        bool withModelFolder = false;
        if (study) {
            // The study path is split into its folder with the trailing separator and its file
            // name: "/a/b/c.x" gives "/a/b/" and "c.x". Without a study both stay empty and the
            // model folder is not asked for.
            const QString path = Q(study->GetStudyPath());
            modelFolder = FolderOf(path);
            modelName = path.mid(static_cast<int>(modelFolder.size())).toStdWString();
            withModelFolder = modelFolderCheckBox->checkState() == Qt::Checked;
        }
        // Fill reads the files anew, so ExternalImage pointers taken before this call must not be
        // used after it.
        externalImages->Fill(externalCheckBox->checkState() == Qt::Checked, withModelFolder, modelFolder, modelName,
                             ApplicationSettings::Settings::Instance().GetImagesFolder());
        for (std::size_t i = 0; i < externalImages->GetImages().size(); ++i)
            list->AppendPicture(cells++);
    }
    list->SetStudy(study);
    list->SetExternalImageList(externalImages.get());
    list->Refresh();
    // If the picture that was selected has been filtered out or removed, no cell matches and
    // nothing is selected again.
    if (!selected.empty()) {
        for (int cell = 0; cell < list->GetCellCount(); ++cell) {
            if (KeyOf(PictureOfCell(cell)) == selected) {
                list->Select(cell, false);
                break;
            }
        }
    }
    // Comes last because it compares the open windows with the externalImages that were just
    // filled.
    UpdateFloatingWindows();
}

// Turns a cell number into the picture it shows. A number outside the list gives an empty Picture,
// so callers test the result and not the number.
PictureTabWidget::Picture PictureTabWidget::PictureOfCell(int cell) const
{
    Picture picture;
    if (cell < 0 || cell >= list->GetCellCount())
        return picture;
    // The cells list the study's pictures first, whichever scene is active, then the files, as
    // the last refresh filtered them.
    const std::vector<Images::InternalImage*> internal =
        Images::PictureListCreator::GetInternalImageList(study, false, list->GetFilter().toStdWString());
    // The first count cells are study pictures, and the rest index the files from 0. With 3 study
    // pictures, cell 4 is file 4 - 3 = 1.
    const int count = static_cast<int>(internal.size());
    if (cell < count) {
        picture.internal = internal[static_cast<std::size_t>(cell)];
    } else if (externalImages && cell - count < static_cast<int>(externalImages->GetImages().size())) {
        picture.external = externalImages->GetImages()[static_cast<std::size_t>(cell - count)].get();
    }
    return picture;
}

PictureTabWidget::Picture PictureTabWidget::Selected() const
{
    // Resolved anew on each call, so the result holds only until the next refresh. The slots take
    // it once and keep it while their dialog is open.
    return list->HasSelection() ? PictureOfCell(list->GetSelectedIndex()) : Picture();
}

// Finds the scene that holds a picture, looking through all scenes of the study and not only the
// active one. It only compares addresses and does not dereference the picture, so it also works
// for a remembered pointer whose picture may be gone. Calibration and the notes rely on this. A
// file's picture arrives as null and gives null.
Geometry::Geometry* PictureTabWidget::SceneOf(const Images::InternalImage* picture) const
{
    if (!study || !picture)
        return nullptr;
    for (std::uint32_t index = 0; index < study->GetGeometryCount(); ++index) {
        Geometry::Geometry* scene = study->GetGeometry(static_cast<int>(index));
        if (!scene)
            continue;
        const std::vector<Images::InternalImage*>& pictures = scene->GetInternalImages();
        if (std::find(pictures.begin(), pictures.end(), picture) != pictures.end())
            return scene;
    }
    return nullptr;
}

QImage* PictureTabWidget::ImageOf(const Picture& picture)
{
    // The image still belongs to the picture. Null comes back for an empty Picture as well, so the
    // one check in the callers covers both no selection and no image.
    return picture.internal ? picture.internal->GetImage() : picture.external ? picture.external->GetImage() : nullptr;
}

void PictureTabWidget::NotifyActiveScenePictures()
{
    if (study && study->GetActiveGeometry())
        study->GetActiveGeometry()->UpdatePictures();
}

void PictureTabWidget::UpdateState()
{
    // The controls are refreshed through the study. Without one, SetStudy(nullptr) puts this tab's
    // own controls into their state for no study.
    if (study)
        study->NotifyControls();
    else
        SetStudy(nullptr);
}

void PictureTabWidget::UpdatePictures()
{
    if (study)
        study->UpdatePictures();
    else
        UpdateImagesWhenFilterChange();
}

// ---- Context menu ----

QMenu* PictureTabWidget::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    const Picture picture = Selected();
    // Looks the texts up with operator[], so they must match the keys from CreateActions letter
    // for letter, odd spellings included.
    const auto add = [this, menu](std::initializer_list<const char*> texts) {
        for (const char* text : texts)
            menu->addAction(actions[text]);
    };
    if (!picture) {
        add({"Generate cephalometry picture"});
    } else if (picture.internal && study && study->GetActiveGeometry()) {
        add({"Change picture name and description", "Export picture", "Export all pictures", "Remove picture",
             "Calibrate picture", "Crop picture", "Rotate", "Rotate left", "Rotate right", "Mirror horizontaly",
             "Mirror verticaly", "Adjustments", "Edit", "Move up", "Move down", "Generate cephalometry picture"});
        menu->addSeparator();
        QMenu* planes = menu->addMenu(tr("Set as..."));
        for (const char* text : {"DSD", "Background", "Foreground", "Left", "Right"})
            planes->addAction(actions[text]);
        add({"Reset picture planes"});
        menu->addSeparator();
        add({"Show as floating window"});
    } else {
        add({"Change picture name and description", "Export picture", "Remove picture", "Crop picture", "Rotate",
             "Rotate left", "Rotate right", "Mirror horizontaly", "Mirror verticaly", "Adjustments", "Edit",
             "Show as floating window"});
    }
    return menu;
}

void PictureTabWidget::customContextMenuRequestedSlot(const QPoint& pos)
{
    QMenu* menu = CreateContextMenu();
    // pos is relative to the list, while exec wants screen coordinates. exec returns once the menu
    // has closed, so the menu can be deleted right after it.
    menu->exec(list->mapToGlobal(pos));
    delete menu;
}

// ---- Adding pictures ----

void PictureTabWidget::AddPictureActionTriggered()
{
    Geometry::Geometry* scene = study ? study->GetGeometry(0) : nullptr;
    if (!scene)
        return;
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const QStringList files = QFileDialog::getOpenFileNames(
        nullptr, tr("Add picture to the model"), Q(settings.GetOpenPath()),
        tr("Image files (*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.bmp;*.tif;*.tiff;)"), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (files.isEmpty())
        return;
    settings.SetOpenPath(FolderOf(files.front()));
    // One set gathers the changes for all the chosen files, so they form a single step in the
    // history. It is pushed once, after the loop.
    auto* set = new History::HistorySet();
    QString last;
    for (int i = 0; i < files.size(); ++i) {
        last = files[i];
        QImageReader reader(files[i]);
        // Must be set before read(). The format then follows the data and not the extension, so a
        // PNG named .jpg still loads.
        reader.setDecideFormatFromContent(true);
        const QImage loaded = reader.read();
        if (loaded.isNull()) {
            Utils::WriteLog("PictureTabWidget::AddPictureActionTriggered cannot decode '%ls': %ls",
                            files[i].toStdWString().c_str(), reader.errorString().toStdWString().c_str());
            QMessageBox::critical(parentWidget(), tr("Add picture to the model"),
                                  tr("File load error. Format is not recognizable."));
            continue;
        }
        // The last argument is true only for the final file: of three files, for i = 2.
        PictureInfoDialog dialog(parentWidget(), loaded, i == files.size() - 1);
        dialog.SetName(QFileInfo(files[i]).completeBaseName());
        const int result = dialog.exec();
        // "Cancel all" ends the loop but keeps what was added before it, and the set is still
        // pushed below. A plain cancel, tested next, skips this one file.
        if (result == PictureInfoDialog::CancelAll)
            break;
        if (result != QDialog::Accepted)
            continue;
        // release() gives up the unique_ptr, so from here the picture has to be handed on.
        // AddInternalImage passes it to the scene.
        Images::InternalImage* picture = dialog.CreatePicture(scene, dialog.xRay).release();
        if (!picture) {
            QMessageBox::critical(this, tr("Add picture to the model"), tr("File load error"));
            continue;
        }
        scene->AddInternalImage(picture, set, false);
        study->NumberPictures();
        // A picture calibrated as the cephalometry picture is the one the scene works with.
        if (picture->IsCephalometryPicture())
            scene->UpdateCurrentImage(static_cast<int>(scene->GetInternalImages().size()) - 1, true, true, set);
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    // last is the file the loop reached last, whether it was added or not. If the user cancels all
    // at the second of three files, the folder of the second is remembered.
    settings.SetImagePath(FolderOf(last));
    UpdateImagesWhenFilterChange();
}

// Takes a screen shot with the size, quality and name from a dialog. It becomes either a picture
// inside the study or a JPEG with an XML file beside it in the picture folder. Nothing happens
// without a screenShotSource.
void PictureTabWidget::TakePictureActionTriggered()
{
    if (!screenShotSource)
        return;
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    Geometry::Geometry* scene = study ? study->GetGeometry(0) : nullptr;
    TakePictureDialog dialog(parentWidget());
    dialog.SetImageSize(screenShotSource->GetScreenShotWidth(), screenShotSource->GetScreenShotHeight(), study != nullptr);
    QString path;
    std::unique_ptr<QTemporaryFile> temporary;
    // The loop ends with a usable path or with Cancel. It comes round again only when the name is
    // taken, and the same dialog object then still holds what the user entered.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (dialog.IsInsideModelFile()) {
            // A file of its own in the temporary folder: no file of the user's is overwritten.
            QDir().mkpath(Q(settings.GetTemporaryFolder()));
            temporary = std::make_unique<QTemporaryFile>(Q(settings.GetTemporaryFolder()) +
                                                         QStringLiteral("picture_XXXXXX.jpg"));
            // Opening creates the file and replaces the X characters with a unique part, so
            // fileName() gives the real path only afterwards. Closing leaves the file on disk, and
            // it is removed when temporary is destroyed.
            if (!temporary->open()) {
                Utils::WriteLog("PictureTabWidget::TakePictureActionTriggered cannot make a temporary file");
                return;
            }
            temporary->close();
            path = temporary->fileName();
            break;
        }
        QDir().mkpath(Q(settings.GetImagesFolder()));
        // FileNameOf keeps the typed name inside the picture folder: "a/b" is stored as "a_b.jpg"
        // and not in a subfolder "a".
        path = QDir(Q(settings.GetImagesFolder())).filePath(FileNameOf(dialog.GetName()) + QStringLiteral(".jpg"));
        if (!QFile::exists(path))
            break;
        QMessageBox::information(this, tr("Picture already exists"), tr("Please change name of the picture"));
    }
    // The screen shot is written by path in both cases. After a failure the method ends, and a
    // temporary file is removed with its object.
    if (!screenShotSource->SaveScreenShot(dialog.GetWidthPixels(), dialog.GetHeightPixels(), dialog.GetQuality(),
                                          path))
        return;
    if (dialog.IsInsideModelFile()) {
        auto* picture = new Images::InternalImage(scene, -1);
        if (!picture->LoadFromFile(path.toStdWString(), dialog.GetName().toStdWString(),
                                   dialog.GetDescription().toStdWString())) {
            QMessageBox::critical(this, tr("Add picture to the model"), tr("File load error"));
            delete picture;
        } else if (scene) {
            // The picture now goes to the scene, so this is the one branch that does not delete
            // it. A scene can only have come from a study, so study needs no check of its own.
            scene->AddInternalImage(picture, nullptr, true);
            study->NumberPictures();
        } else {
            delete picture;
        }
        return; // the temporary file goes with its object
    }
    // The picture file stays in the picture folder with its sidecar beside it.
    const QString sidecar = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                            QStringLiteral(".xml");
    QDomDocument document(QStringLiteral("ImageInfo"));
    QDomElement root = document.createElement(QStringLiteral("ImageInfo"));
    root.setAttribute(QStringLiteral("Model"),
                      study ? QFileInfo(Q(study->GetStudyPath())).fileName() : QString());
    root.setAttribute(QStringLiteral("Description"), dialog.GetDescription());
    document.appendChild(root);
    // toByteArray writes UTF-8, which matches the declaration put in front; the 1 is the
    // indentation.
    const QByteArray text = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + document.toByteArray(1);
    QSaveFile file(sidecar);
    // QSaveFile writes to a temporary file and puts it in place on commit(). If opening or writing
    // fails, commit() is not reached and no half-written sidecar is left behind.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    if (!written)
        Utils::WriteLog("PictureTabWidget::TakePictureActionTriggered cannot write '%ls'",
                        sidecar.toStdWString().c_str());
    auto* set = new History::HistorySet();
    using History::Images::HistoryCommandExternalImage;
    const std::wstring temporaryFolder = Utils::WithTrailingSeparator(settings.GetTemporaryFolder());
    // The picture is always recorded, the sidecar only if it was written, so the history names no
    // file that was not made. Both commands are in one set, each with a backup path made of the
    // temporary folder, a time stamp and the file name.
    for (const QString& added : {path, sidecar}) {
        if (added == sidecar && !written)
            continue;
        const std::wstring backup = temporaryFolder + Utils::GetTimeStamp() + QFileInfo(added).fileName().toStdWString();
        set->AddCommand(new HistoryCommandExternalImage(set, HistoryCommandExternalImage::Created, this,
                                                        added.toStdWString(), backup, scene));
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    UpdateState();
    UpdateImagesWhenFilterChange();
}

void PictureTabWidget::GenerateCephalometryPicClickedSlot()
{
    if (!study)
        return;
    // Works on the whole study and ignores the selection, which is why the menu offers it even
    // when nothing is selected.
    study->GenerateCephalometryPictures(true);
    UpdateImagesWhenFilterChange();
}

// ---- Picture actions ----

void PictureTabWidget::PictureInfoActionTriggered()
{
    const Picture picture = Selected();
    QImage* image = ImageOf(picture);
    if (!image)
        return;
    PictureInfoDialog dialog(nullptr, *image, true);
    if (picture.internal) {
        dialog.SetName(Q(picture.internal->GetName()));
        dialog.SetDescription(Q(picture.internal->GetDescription()));
    } else {
        dialog.SetName(Q(picture.external->GetName()));
        dialog.SetDescription(Q(picture.external->GetDescription()));
    }
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (picture.internal) {
            picture.internal->SetNameAndDescription(dialog.GetName().toStdWString(),
                                                    dialog.GetDescription().toStdWString());
            return;
        }
        if (picture.external->Rename(dialog.GetName().toStdWString(), dialog.GetDescription().toStdWString()))
            return;
        QMessageBox::information(this, tr("Picture already exists"), tr("Please change name of the picture"));
    }
}

// Removes the selected picture after a question whose default answer is No.
void PictureTabWidget::RemovePictureActionTriggered()
{
    const Picture picture = Selected();
    if (picture && QMessageBox::question(this, tr("Question"), tr("Do you want delete picture?"),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes) {
        if (picture.internal) {
            if (Geometry::Geometry* scene = SceneOf(picture.internal)) {
                const auto& pictures = scene->GetInternalImages();
                // RemovePicture wants the position within its own scene, which can differ from the
                // cell number when there are several scenes or a filter. SceneOf has just found
                // the picture there, so the position is valid.
                const auto position = std::find(pictures.begin(), pictures.end(), picture.internal) - pictures.begin();
                scene->RemovePicture(static_cast<unsigned>(position), study);
                study->NotifyViewHook();
            }
        } else {
            picture.external->Remove();
        }
        // The refresh drops the cell of the removed picture. After a removal, picture must not be
        // used any more.
        UpdateImagesWhenFilterChange();
    }
    UpdateState();
}

void PictureTabWidget::ExportPictureActionTriggered()
{
    const Picture picture = Selected();
    if (!picture)
        return;
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    // The picture's name goes through FileNameOf, so a name with a separator still proposes a file
    // in the folder used last. It is only a proposal; the user's choice in the dialog decides.
    const QString proposed = picture.internal ? Q(Utils::WithTrailingSeparator(settings.GetOpenPath())) +
                                                    FileNameOf(Q(picture.internal->GetName()))
                                              : Q(settings.GetOpenPath()) + QLatin1Char('/') +
                                                    FileNameOf(Q(picture.external->GetName()));
    const QString target = QFileDialog::getSaveFileName(this, tr("Export picture"), proposed,
                                                        tr("Image files (*.jpg)"), nullptr,
                                                        QFileDialog::DontUseNativeDialog);
    if (target.isEmpty())
        return;
    // A study picture is written out from memory, while a file is copied.
    const bool saved = picture.internal ? picture.internal->SaveToFile(target.toStdWString())
                                        : picture.external->CopyTo(target.toStdWString());
    if (!saved)
        QMessageBox::critical(this, tr("Export picture"), tr("File save error"));
    // Runs after a failed save as well, so the next dialog opens in the folder the user chose.
    settings.SetOpenPath(FolderOf(target));
}

// Writes the study's pictures into one folder. It goes through the cells, so a filter also limits
// what is exported. Files in the list are skipped, and a failed picture is reported without
// stopping the rest.
void PictureTabWidget::ExportAllPictureActionTriggered()
{
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Export picture"), Q(settings.GetOpenPath()),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty())
        return;
    settings.SetOpenPath(FolderOf(folder));
    for (int cell = 0; cell < list->GetCellCount(); ++cell) {
        const Picture picture = PictureOfCell(cell);
        if (!picture.internal)
            continue;
        list->Select(cell, false);
        UpdateState();
        const QString name = FileNameOf(Q(picture.internal->GetName()));
        QString target = folder + QLatin1Char('/') + name + QStringLiteral(".jpg");
        // Existing files are kept by numbering the new one: if "a.jpg" and "a_1.jpg" exist, the
        // picture goes to "a_2.jpg". Two pictures with the same name are kept apart in the same
        // way, because the first is already on disk when the second is tried.
        for (int number = 1; QFile::exists(target); ++number)
            target = folder + QLatin1Char('/') + name + QLatin1Char('_') + QString::number(number) + QStringLiteral(".jpg");
        if (!picture.internal->SaveToFile(target.toStdWString()))
            QMessageBox::critical(this, tr("Export picture"), tr("File save error"));
    }
}

// Works at once and without a dialog, like the turn and mirror actions that follow. The scene is
// told first and the controls second, and with nothing selected only these two calls remain.
void PictureTabWidget::RotateLeftActionTriggered()
{
    const Picture picture = Selected();
    if (picture.internal)
        picture.internal->RotateLeft();
    else if (picture.external)
        picture.external->RotateLeft(true);
    NotifyActiveScenePictures();
    UpdateState();
}

void PictureTabWidget::RotateRightActionTriggered()
{
    const Picture picture = Selected();
    if (picture.internal)
        picture.internal->RotateRight();
    else if (picture.external)
        picture.external->RotateRight(true);
    NotifyActiveScenePictures();
    UpdateState();
}

void PictureTabWidget::MirrorHorizontalyActionTriggered()
{
    const Picture picture = Selected();
    if (picture.internal)
        picture.internal->MirrorHorizontally(true);
    else if (picture.external)
        picture.external->MirrorHorizontally(true);
    NotifyActiveScenePictures();
    UpdateState();
}

void PictureTabWidget::MirrorVerticalyActionTriggered()
{
    const Picture picture = Selected();
    if (picture.internal)
        picture.internal->MirrorVertically(true);
    else if (picture.external)
        picture.external->MirrorVertically(true);
    NotifyActiveScenePictures();
    UpdateState();
}

// Swaps the picture with the one before it in its own scene: at position 2 it changes places with
// 1, and at 0 it stays. A file has no scene, so its place does not change.
void PictureTabWidget::MoveUpClickedSlot()
{
    const Picture picture = Selected();
    if (Geometry::Geometry* scene = SceneOf(picture.internal)) {
        const auto& pictures = scene->GetInternalImages();
        const int p = static_cast<int>(std::find(pictures.begin(), pictures.end(), picture.internal) - pictures.begin());
        if (p != 0)
            scene->SwapPictures(p, p - 1);
        // The new order is the study's: it has to be saved again.
        scene->StateModified();
    }
    UpdatePictures();
    UpdateState();
}

void PictureTabWidget::MoveDownClickedSlot()
{
    const Picture picture = Selected();
    if (Geometry::Geometry* scene = SceneOf(picture.internal)) {
        const auto& pictures = scene->GetInternalImages();
        const int p = static_cast<int>(std::find(pictures.begin(), pictures.end(), picture.internal) - pictures.begin());
        // The last picture has no successor: with 3 pictures and p = 2, 3 < 3 is false and no swap
        // is made.
        if (p + 1 < static_cast<int>(pictures.size()))
            scene->SwapPictures(p, p + 1);
        scene->StateModified();
    }
    UpdatePictures();
    UpdateState();
}

void PictureTabWidget::SetAsCephalogramClickedSlot()
{
    const Picture picture = Selected();
    if (Geometry::Geometry* scene = SceneOf(picture.internal)) {
        const auto& pictures = scene->GetInternalImages();
        const int p = static_cast<int>(std::find(pictures.begin(), pictures.end(), picture.internal) - pictures.begin());
        // UpdateCurrentImage takes the position within the scene, which is why the picture is
        // looked up again and the cell number is not passed on.
        scene->UpdateCurrentImage(p, true, true, nullptr);
        UpdateImagesWhenFilterChange();
    }
}

void PictureTabWidget::SetAsPersonalClickedSlot()
{
    const Picture picture = Selected();
    QImage* image = picture.internal ? picture.internal->GetImage() : nullptr;
    Studies::PersonalInformation* record = study ? study->GetPersonalInformation() : nullptr;
    if (!image || !record)
        return;
    // copy() gives the record pixels of its own, so later changes to the picture do not reach the
    // photo.
    record->SetPhoto(image->copy());
    // The photo is part of what the study saves.
    study->NotifyModified();
    // The photo is set and the study marked as changed before this dialog opens, and the dialog's
    // result is not read here.
    PersonalInformationDialog dialog(study, false, false, false, parentWidget());
    dialog.exec();
}

// Puts the selected study picture on one plane of its scene. imageIndex is the plane number from 0
// to 4 bound in CreateActions, and p is the picture's position in the scene.
void PictureTabWidget::SetImageClickedSlot(int imageIndex)
{
    const Picture picture = Selected();
    if (Geometry::Geometry* scene = SceneOf(picture.internal)) {
        const auto& pictures = scene->GetInternalImages();
        const int p = static_cast<int>(std::find(pictures.begin(), pictures.end(), picture.internal) - pictures.begin());
        scene->SetBigImagePicture(imageIndex, p, true, true, nullptr);
        UpdateImagesWhenFilterChange();
    }
}

void PictureTabWidget::ResetPicturePlanesClickedSlot()
{
    if (study && study->GetActiveGeometry())
        study->GetActiveGeometry()->ResetXRayPlanes(true, true, nullptr);
}

// ---- Editor dialogs ----

void PictureTabWidget::CadrClickedSlot()
{
    const Picture picture = Selected();
    QImage* image = ImageOf(picture);
    if (!image)
        return;
    QDialog dialog;
    // The "Apply to new" button goes to a slot of this class, which reaches the local dialog only
    // through this pointer. It is set back to null below, before the dialog goes out of scope.
    cropDialog = &dialog;
    dialog.setWindowTitle(tr("Crop picture"));
    auto* scroll = new QScrollArea(&dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* crop = new CropPictureWidget(nullptr, true);
    scroll->setWidget(crop);
    auto* grid = new QGridLayout(&dialog);
    auto* apply = new QPushButton(tr("Apply"), &dialog);
    auto* applyToNew = new QPushButton(tr("Apply to new"), &dialog);
    auto* cancel = new QPushButton(tr("Cancel"), &dialog);
    grid->addWidget(scroll, 0, 0, 1, 2);
    grid->addWidget(apply, 1, 0);
    grid->addWidget(applyToNew, 1, 1);
    grid->addWidget(cancel, 2, 0, 1, 2);
    connect(apply, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(applyToNew, &QPushButton::clicked, this, &PictureTabWidget::CropAplyToNewClicked);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    crop->SetImage(*image);
    const QRect desktop = Desktop();
    const int extra = picture.internal ? 50 : 0;
    // The size is read from crop after its image is set. On a 1920 wide screen a 2400 wide widget
    // gives 1536, which is 80 %, while an 800 wide one gives 850 for a study picture and 800 for a
    // file.
    dialog.resize(desktop.width() < crop->width() ? static_cast<int>(desktop.width() * 0.8) : crop->width() + extra,
                  desktop.height() < crop->height() ? static_cast<int>(desktop.height() * 0.8)
                                                    : crop->height() + extra);
    Geometry::Geometry* active = study ? study->GetActiveGeometry() : nullptr;
    applyToNew->setVisible(active != nullptr);
    const int result = dialog.exec();
    // Read while the dialog and its crop widget still exist. right() and bottom() of a QRect are
    // the last pixels inside: left 10 with width 100 gives 109, not 110.
    const QRect box = crop->GetCropRect();
    if (result == ApplyToNew && active) {
        auto* cropped = new QImage(picture.internal ? picture.internal->GetCroppedImage(box.left(), box.top(),
                                                                                       box.right(), box.bottom())
                                                    : picture.external->GetCroppedImage(box.left(), box.top(),
                                                                                       box.right(), box.bottom()));
        auto* added = new Images::InternalImage(active, -1);
        const std::wstring name = picture.internal ? picture.internal->GetName() : picture.external->GetName();
        // On success the image and the picture are handed on and must not be deleted here. On
        // failure both are still this method's to delete.
        if (added->LoadFromQImage(cropped, name, L"", true, false)) {
            active->AddInternalImage(added, nullptr, true);
            study->NumberPictures();
        } else {
            delete cropped;
            delete added;
        }
    } else if (result != QDialog::Rejected) {
        if (picture.internal)
            picture.internal->Crop(box.left(), box.top(), box.right(), box.bottom(), true);
        else
            picture.external->Crop(box.left(), box.top(), box.right(), box.bottom());
    }
    cropDialog = nullptr;
    NotifyActiveScenePictures();
    UpdateState();
}

void PictureTabWidget::CropAplyToNewClicked()
{
    // Ends exec() with a result of its own, which tells this button from "Apply".
    if (cropDialog)
        cropDialog->done(ApplyToNew);
}

// Shows sliders for brightness, contrast and gamma beside the picture. The values are read and
// applied only on Apply; Cancel leaves the picture as it was.
void PictureTabWidget::AdjustmentClickedSlot()
{
    const Picture picture = Selected();
    QImage* image = ImageOf(picture);
    if (!image)
        return;
    const QRect desktop = Desktop();
    const double W = desktop.width(), H = desktop.height();
    QDialog dialog;
    dialog.resize(static_cast<int>(0.8f * static_cast<float>(W)), static_cast<int>(0.8f * static_cast<float>(H)));
    auto* layout = new QVBoxLayout(&dialog);
    auto* adjustments = new AdjustmentPictureWidget(&dialog);
    auto* apply = new QPushButton(tr("Apply"), &dialog);
    auto* cancel = new QPushButton(tr("Cancel"), &dialog);
    layout->addWidget(adjustments);
    layout->addWidget(apply);
    layout->addWidget(cancel);
    connect(apply, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.show();
    // The picture fits into 80 % of the screen beside the sliders and buttons.
    const QMargins own = dialog.contentsMargins(), inner = adjustments->contentsMargins();
    const int margin = layout->contentsMargins().top();
    // A temporary slider is made only to learn its height in the current style.
    const int sliderHeight = QSlider(Qt::Horizontal).sizeHint().height();
    // These sums are the room around the picture, which FitToScreen takes off the screen budget
    // and adds back to the dialog. The layout has three rows and so two gaps, hence twice the
    // spacing.
    FitToScreen(dialog, *image, own.left() + own.right() + inner.left() + inner.right() + 2 * margin,
                own.top() + own.bottom() + inner.top() + inner.bottom() + 2 * layout->spacing() + 2 * margin +
                    3 * sliderHeight + 80);
    adjustments->SetImage(*image);
    if (dialog.exec() == QDialog::Accepted) {
        if (picture.internal)
            picture.internal->Adjust(adjustments->GetBrightness(), adjustments->GetContrast(), adjustments->GetGamma(),
                                     true);
        else
            picture.external->Adjust(adjustments->GetBrightness(), adjustments->GetContrast(), adjustments->GetGamma());
    }
    NotifyActiveScenePictures();
    UpdateState();
}

// Sizes and centres a dialog so that its picture keeps its proportions. The side that fills more
// of its 80 % of the screen is fitted, and the other follows from it. On a 2000 by 1000 screen
// with extras of 40 and 200, a 4000 by 1000 picture is shown at 1560 by 390 in a dialog of 1600 by
// 590.
void PictureTabWidget::FitToScreen(QDialog& dialog, const QImage& picture, int extraWidth, int extraHeight)
{
    const QRect desktop = Desktop();
    const double W = desktop.width(), H = desktop.height();
    const int budgetW = static_cast<int>(0.8 * W - extraWidth), budgetH = static_cast<int>(0.8 * H - extraHeight);
    // An empty image has size 0, and the divisions below need at least 1.
    const int w = std::max(1, picture.width()), h = std::max(1, picture.height());
    int shownW = 0, shownH = 0;
    if (static_cast<float>(w) / static_cast<float>(0.8 * W) > static_cast<float>(h) / static_cast<float>(0.8 * H)) {
        // The fitted side is at least 400, which also enlarges small pictures: on the same screen
        // a 100 by 50 picture is shown at 800 by 400. The minimum goes before the budget where the
        // budget is smaller.
        shownW = std::max(400, std::min(w, budgetW));
        shownH = static_cast<int>(h * (static_cast<double>(shownW) / w));
    } else {
        shownH = std::max(400, std::min(h, budgetH));
        shownW = static_cast<int>(w * (static_cast<double>(shownH) / h));
    }
    // Subtracting the budget from the 80 % gives the extra room back, 1600 - 1560 = 40 in the
    // example, so the dialog is the picture plus its surroundings.
    dialog.resize(shownW + static_cast<int>(0.8 * W) - budgetW, shownH + static_cast<int>(0.8 * H) - budgetH);
    // Uses the width and height the dialog really has, which a minimum size may have made larger
    // than requested.
    dialog.move(static_cast<int>((W - dialog.width()) * 0.5), static_cast<int>((H - dialog.height()) * 0.5));
}

void PictureTabWidget::EditClickedSlot()
{
    const Picture picture = Selected();
    QImage* image = ImageOf(picture);
    if (!image)
        return;
    QDialog dialog;
    // Starts tiny; the layout's minimum and then FitToScreen set the real size.
    dialog.resize(10, 10);
    auto* layout = new QVBoxLayout(&dialog);
    auto* editor = new EditPictureWidget(&dialog);
    auto* apply = new QPushButton(tr("Apply"), &dialog);
    auto* cancel = new QPushButton(tr("Cancel"), &dialog);
    layout->addWidget(editor);
    layout->addWidget(apply);
    layout->addWidget(cancel);
    connect(apply, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.show();
    // The picture fits into 80 % of the screen beside the tool column and the buttons.
    const QMargins own = dialog.contentsMargins(), inner = editor->contentsMargins();
    const int margin = layout->contentsMargins().top();
    const int editorSpacing = editor->GetLayoutSpacing(), editorMargin = editor->GetLayoutMargin();
    // The width also counts the tool column with the editor's own spacing and margins, and the
    // height counts the two buttons below the editor.
    FitToScreen(dialog, *image,
                own.left() + own.right() + inner.left() + inner.right() + editorSpacing + 2 * editorMargin +
                    editor->GetToolBoxSize().width() + 2 * margin,
                own.top() + own.bottom() + inner.top() + inner.bottom() + 2 * layout->spacing() + 2 * margin +
                    2 * apply->sizeHint().height() + 2 * editorMargin);
    editor->SetImage(*image);
    if (dialog.exec() == QDialog::Accepted) {
        // edited lives only in this block, so the pointer given to ReplaceImage is valid just for
        // that call.
        const QImage edited = editor->GetImage();
        if (picture.internal)
            picture.internal->ReplaceImage(&edited, true, nullptr, study ? study->GetActiveGeometry() : nullptr);
        else
            picture.external->ReplaceImage(&edited);
    }
    NotifyActiveScenePictures();
    UpdateState();
}

// Collects an angle and two mirror flags in a preview and applies them in one call on Apply. The
// dialog has a fixed minimum size, so FitToScreen is not needed here.
void PictureTabWidget::RotateClickedSlot()
{
    const Picture picture = Selected();
    QImage* image = ImageOf(picture);
    if (!image)
        return;
    QDialog dialog;
    dialog.resize(800, 600);
    dialog.setMinimumSize(800, 600);
    auto* layout = new QVBoxLayout(&dialog);
    auto* rotate = new RotatePictureWidget(&dialog);
    auto* apply = new QPushButton(tr("Apply"), &dialog);
    auto* cancel = new QPushButton(tr("Cancel"), &dialog);
    layout->addWidget(rotate);
    layout->addWidget(apply);
    layout->addWidget(cancel);
    connect(apply, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    rotate->SetImage(*image);
    if (dialog.exec() == QDialog::Accepted) {
        if (picture.internal)
            picture.internal->RotateAndMirror(rotate->GetAngle(), true, rotate->IsMirroredHorizontally(),
                                              rotate->IsMirroredVertically());
        else
            picture.external->RotateAndMirror(rotate->GetAngle(), rotate->IsMirroredHorizontally(),
                                              rotate->IsMirroredVertically());
    }
    NotifyActiveScenePictures();
    UpdateState();
}

// Opens a separate window in which the selected study picture is calibrated, and returns at once.
// The result arrives later through CalibrationDoneSlot. There is one such window at a time.
void PictureTabWidget::CalibratePictureActionTriggered()
{
    if (!study || !study->GetActiveGeometry())
        return;
    // Deleting the window also deletes the viewer inside it, so both pointers are cleared. This
    // comes before the new selection is checked, so an earlier window goes even if no new one is
    // opened.
    delete calibrationWindow;
    calibrationWindow = nullptr;
    calibrationViewer = nullptr;
    const Picture picture = Selected();
    QImage* image = picture.internal ? picture.internal->GetImage() : nullptr;
    if (!image)
        return;
    calibrationWindow = new QScrollArea;
    calibrationWindow->setFrameShape(QFrame::NoFrame);
    calibrationViewer = new ViewPictureWidget(calibrationWindow, true, true);
    calibrationWindow->setWidget(calibrationViewer);
    // The result goes to the picture the window was opened for, whatever is selected then.
    calibrationPicture = picture.internal;
    connect(calibrationViewer, &ViewPictureWidget::CalibrationDone, this, &PictureTabWidget::CalibrationDoneSlot);
    calibrationViewer->SetCalibrationMode(true);
    calibrationViewer->SetImage(*image);
    const QRect desktop = Desktop();
    calibrationWindow->resize(
        desktop.width() < calibrationViewer->width() ? static_cast<int>(desktop.width() * 0.8)
                                                     : calibrationViewer->width(),
        desktop.height() < calibrationViewer->height() ? static_cast<int>(desktop.height() * 0.8)
                                                       : calibrationViewer->height());
    calibrationWindow->show();
    NotifyActiveScenePictures();
}

void PictureTabWidget::CalibrationDoneSlot()
{
    // The study or the picture may have changed while the window was open. SceneOf checks that the
    // picture still belongs to the current study before it is dereferenced.
    Geometry::Geometry* scene = SceneOf(calibrationPicture);
    if (!scene || !calibrationViewer)
        return;
    // Made only after the checks, because an early return would leave it without an owner. The new
    // image and, if ticked, the change of the current picture are recorded in it as one step.
    auto* set = new History::HistorySet();
    const QImage calibrated = calibrationViewer->GetImage();
    calibrationPicture->ReplaceImage(&calibrated, true, set, scene);
    calibrationPicture->SetCalibrated(true);
    if (calibrationViewer->IsCephalometryChecked()) {
        const auto& pictures = scene->GetInternalImages();
        const int p =
            static_cast<int>(std::find(pictures.begin(), pictures.end(), calibrationPicture) - pictures.begin());
        scene->UpdateCurrentImage(p, true, true, set);
    }
    History::HistoryManager::GetInstance()->PushSet(set);
    NotifyActiveScenePictures();
}

// ---- Viewer with notes and floating windows ----

void PictureTabWidget::ListMouseDoubleClickedSlot()
{
    const Picture picture = Selected();
    if (!picture)
        return;
    if (notesViewer) {
        // Cut off first, so that nothing the old viewer emits while it is being deleted reaches
        // the slots below.
        disconnect(notesViewer, nullptr, this, nullptr);
        delete notesViewer;
    }
    notesViewer = new ViewPictureWidgetWithNotes(picture.internal != nullptr, nullptr);
    // Null for a file, and then the note slots below do nothing, because NotesPicture() returns
    // null.
    notesPicture = picture.internal;
    connect(notesViewer, &ViewPictureWidgetWithNotes::noteChangeRequested, this, &PictureTabWidget::NoteEditRequested);
    connect(notesViewer, &ViewPictureWidgetWithNotes::editNoteRequested, this, &PictureTabWidget::NoteEditRequested);
    connect(notesViewer, &ViewPictureWidgetWithNotes::noteEnabledChangeRequested, this,
            &PictureTabWidget::NoteEnabledChangeRequested);
    connect(notesViewer, &ViewPictureWidgetWithNotes::addNoteRequested, this, &PictureTabWidget::AddNoteRequested);
    connect(notesViewer, &ViewPictureWidgetWithNotes::removeNoteRequested, this,
            &PictureTabWidget::RemoveNoteRequested);
    connect(notesViewer, &ViewPictureWidgetWithNotes::noteMoved, this, &PictureTabWidget::NoteMoveRequested);
    connect(notesViewer, &ViewPictureWidgetWithNotes::resetNotePositionRequested, this,
            &PictureTabWidget::ResetNotePositionRequested);
    QImage* image = ImageOf(picture);
    if (!image)
        return; // the viewer stays hidden
    notesViewer->SetImage(*image);
    if (picture.internal) {
        notesViewer->SetDescription(Q(picture.internal->GetDescription()));
        notesViewer->SetNotes(picture.internal->GetRegionNotes());
    } else {
        notesViewer->SetDescription(Q(picture.external->GetDescription()));
        notesViewer->SetNotes({});
    }
    notesViewer->show();
}

Images::InternalImage* PictureTabWidget::NotesPicture() const
{
    // The address is looked up in the study on each request, so a picture removed while its viewer
    // is open is no longer used.
    return SceneOf(notesPicture) ? notesPicture : nullptr;
}

// The common end of the note slots: marks the study as changed and gives the viewer the picture's
// current notes, so that the viewer's positions match the picture's again.
void PictureTabWidget::NotesChanged()
{
    Images::InternalImage* picture = NotesPicture();
    if (!picture || !notesViewer)
        return;
    // Notes are kept with the study: it has to be saved again.
    picture->NotifyStateModified();
    notesViewer->SetNotes(picture->GetRegionNotes());
}

// Fills a dialog from the note and writes the entries back only when it is accepted. The return
// value says whether that happened.
bool PictureTabWidget::EditNote(Notes::RegionNote& note)
{
    NoteInfoDialog dialog(nullptr);
    int year = 0, month = 0, day = 0;
    note.GetDate(year, month, day);
    dialog.SetDate(year, month, day);
    dialog.SetTexts(Q(note.GetTitle()), Q(note.GetText()));
    const Math::Color& colour = note.GetColor();
    // The note keeps colour parts from 0 to 1 and the dialog takes 0 to 255. The cast cuts
    // fractions off: 0.5 gives 127.5 and so 127, which comes back as about 0.498.
    dialog.SetCustomColor(static_cast<int>(colour.r * 255), static_cast<int>(colour.g * 255),
                          static_cast<int>(colour.b * 255));
    dialog.Color7();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    note.SetTitle(dialog.GetHeader().toStdWString());
    note.SetTextAndDate(dialog.GetText().toStdWString(), dialog.GetYear(), dialog.GetMonth(), dialog.GetDay(), false);
    const QColor chosen = dialog.GetColor();
    // Without a valid colour from the dialog the note keeps the one it had. A chosen colour is
    // stored fully opaque.
    if (chosen.isValid())
        note.SetColor(Math::Color(chosen.redF(), chosen.greenF(), chosen.blueF(), 1.0f), false);
    return true;
}

void PictureTabWidget::AddNoteRequested()
{
    Images::InternalImage* picture = NotesPicture();
    if (!picture)
        return;
    // The note is made apart from the picture and joins it only on accept, so Cancel leaves no
    // empty note behind.
    Notes::RegionNote note(nullptr);
    if (EditNote(note)) {
        note.SetVisible(true, false);
        picture->AddRegionNote(note);
    }
    NotesChanged();
}

void PictureTabWidget::NoteEditRequested(int index)
{
    Images::InternalImage* picture = NotesPicture();
    // The index comes from the viewer, so it is checked against the picture's present notes before
    // use. The other slots that take an index do the same.
    if (!picture || index < 0 || index >= static_cast<int>(picture->GetRegionNotes().size()))
        return;
    EditNote(picture->GetMutableData().regionNotes[static_cast<std::size_t>(index)]);
    NotesChanged();
}

void PictureTabWidget::NoteEnabledChangeRequested(int index)
{
    Images::InternalImage* picture = NotesPicture();
    if (!picture || index < 0 || index >= static_cast<int>(picture->GetRegionNotes().size()))
        return;
    Notes::RegionNote& note = picture->GetMutableData().regionNotes[static_cast<std::size_t>(index)];
    note.SetVisible(!note.IsVisible(), false);
    NotesChanged();
}

void PictureTabWidget::RemoveNoteRequested(int index)
{
    Images::InternalImage* picture = NotesPicture();
    if (!picture || index < 0 || index >= static_cast<int>(picture->GetRegionNotes().size()))
        return;
    auto& notes = picture->GetMutableData().regionNotes;
    // The notes after the erased one move down by one, so an index the viewer still holds would
    // mean another note until NotesChanged sends the new list.
    notes.erase(notes.begin() + index);
    NotesChanged();
}

void PictureTabWidget::NoteMoveRequested(int index, Math::Vector moveVector)
{
    Images::InternalImage* picture = NotesPicture();
    if (!picture || index < 0 || index >= static_cast<int>(picture->GetRegionNotes().size()))
        return;
    Notes::RegionNote& note = picture->GetMutableData().regionNotes[static_cast<std::size_t>(index)];
    // moveVector is the distance moved and not the new place: a note at (1, 2, 0) moved by (3, 0,
    // 0) ends at (4, 2, 0).
    note.SetPosition(note.GetPosition() + moveVector, false);
    NotesChanged();
}

void PictureTabWidget::ResetNotePositionRequested(int index)
{
    Images::InternalImage* picture = NotesPicture();
    if (!picture || index < 0 || index >= static_cast<int>(picture->GetRegionNotes().size()))
        return;
    // Goes back to zero, so the next move counts from there: moving by (3, 0, 0) then gives
    // exactly that position.
    picture->GetMutableData().regionNotes[static_cast<std::size_t>(index)].SetPosition(Math::Point(0, 0, 0), false);
    NotesChanged();
}

// Opens the selected picture in a window of its own that stays on top. There is at most one window
// per key, and asking again replaces the earlier one.
void PictureTabWidget::ShowFloatingActionTriggered()
{
    const Picture picture = Selected();
    if (!picture)
        return;
    const std::wstring key = KeyOf(picture);
    // operator[] adds an empty entry for a new key, which is filled further down. For a known key
    // the QPointer is null if the user has closed the window, and then there is nothing to delete.
    if (QPointer<QWidget>& earlier = floatingWindows[key].window) {
        earlier->hide();
        delete earlier.data();
    }
    auto* window = new QWidget(nullptr, Qt::WindowStaysOnTopHint);
    // Closing deletes the window, which sets the QPointer in floatingWindows to null. The entry
    // itself stays until UpdateFloatingWindows removes it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(tr("Picture"));
    auto* scroll = new QScrollArea(window);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* viewer = new ViewPictureWidgetFloating(scroll);
    scroll->setWidget(viewer);
    auto* grid = new QGridLayout(window);
    grid->addWidget(scroll, 0, 0);
    if (QImage* image = ImageOf(picture))
        viewer->SetImage(*image);
    floatingWindows[key] = {window, viewer};
    if (picture.internal)
        picture.internal->SetFloatingView(window, viewer);
    if (picture.external) {
        picture.external->SetFloatingView(window, viewer);
        // The file's picture of the latest refresh forgets the window when it goes.
        connect(window, &QObject::destroyed, this, [this, key] {
            if (Images::ExternalImage* file = ExternalImageAt(key))
                file->SetFloatingView(nullptr, nullptr);
        });
    }
    const QRect desktop = Desktop();
    const int extra = picture.internal ? 50 : 0;
    window->resize(desktop.width() < viewer->width() ? static_cast<int>(desktop.width() * 0.8) : viewer->width() + extra,
                   desktop.height() < viewer->height() ? static_cast<int>(desktop.height() * 0.8)
                                                       : viewer->height() + extra);
    window->show();
}

QWidget* PictureTabWidget::GetFloatingWindow(int cell) const
{
    // A cell out of range gives an empty Picture and so nullptr, the same answer as for a picture
    // without a window.
    const Picture picture = PictureOfCell(cell);
    if (picture.external)
        return picture.external->GetFloatingView();
    return picture.internal ? qobject_cast<QWidget*>(picture.internal->GetFloatingView()) : nullptr;
}

Images::ExternalImage* PictureTabWidget::ExternalImageAt(const std::wstring& path) const
{
    if (!externalImages)
        return nullptr;
    // Compares whole paths exactly. The result belongs to externalImages and is valid only until
    // the next Fill.
    for (const auto& file : externalImages->GetImages())
        if (file->GetPath() == path)
            return file.get();
    return nullptr;
}

// Matches the open windows with the pictures that exist now: a window whose picture is gone is
// closed, and the others get the current image. Runs at the end of each refresh.
void PictureTabWidget::UpdateFloatingWindows()
{
    // Every picture of the study and of the list, whatever the filter shows.
    std::map<std::wstring, QImage*> pictures;
    for (Images::InternalImage* picture : Images::PictureListCreator::GetInternalImageList(study, false, L""))
        pictures[KeyOf({picture, nullptr})] = picture->GetImage();
    for (const auto& picture : externalImages->GetImages())
        pictures[KeyOf({nullptr, picture.get()})] = picture->GetImage();
    for (auto it = floatingWindows.begin(); it != floatingWindows.end();) {
        const auto found = pictures.find(it->first);
        // Three cases drop an entry: the user closed the window, its viewer is gone, or no picture
        // has the key any more. Deleting a null window does nothing.
        if (!it->second.window || !it->second.viewer || found == pictures.end()) {
            delete it->second.window.data();
            // erase returns the entry after the removed one, so the loop goes on from there and
            // must not step again. The destroyed handler that the delete may have run does not
            // touch this map.
            it = floatingWindows.erase(it);
            continue;
        }
        // A picture that has no image at the moment leaves the window showing the previous one.
        if (found->second)
            it->second.viewer->ReplaceImage(*found->second);
        // A refresh finds the files anew: the new picture of the file names the window again.
        if (Images::ExternalImage* file = ExternalImageAt(it->first))
            file->SetFloatingView(it->second.window, it->second.viewer);
        ++it;
    }
}

} // namespace Tovo::Components
