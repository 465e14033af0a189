#include "tovo/components/VersionHistoryDialog.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <initializer_list>

namespace Tovo::Components {

namespace {

struct Release {
    const char* heading;
    std::initializer_list<const char*> items;
};

// Newest release first; every text is translated in the dialog's context.
const Release kReleases[] = {
    {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Velistra 3D version 3.0"),
     {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "MacOS support"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Undo/Redo support in all functions"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Fourteen interface languages"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Beige and Moon skins"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Keyboard shortcuts can be redefined"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "3D mouse support"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Study locks against implant and object movements"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Faster loading of large DICOM series"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Airway analysis with area legend"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Drill guide report"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Server messages in the program"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Upload history")}},
    {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Velistra 3D version 2.8"),
     {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Superimposition of models"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Fusion of volume and jaw scans"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Import of scan bodies"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Volume texture quality setting"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Collision detection of implants"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Picture planes in the 3D view"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Picture opacity slider"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Manage models dialog"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Version history dialog"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Tips for new users"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Improved printing of views")}},
    {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Velistra 3D version 2.6"),
     {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Surgical wafer design"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Wafer protocol report"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Virtual articulator"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Occlusion view"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Occlusion contact colours"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Jaw motion recordings"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Mesh boolean operations"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "3D text on objects"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Object grouping"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Object grouping lock"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "PLY import with textures"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "VRML import"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Model-analysis XML export")}},
    {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Velistra 3D version 2.4"),
     {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Implant planning on the volume"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Implants library"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Abutments"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Abutment axis"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Drill guides"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Guide sleeves"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Nerve canal tracing"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Safety distance to the nerve"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Panoramic view"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Panoramic curve editing"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Cross sections along the curve"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Slice thickness setting"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "MIP rendering"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Average intensity rendering"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Volume sharpening"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Volume clip box"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Volume masks"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Mask brush"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Surface extraction from the volume"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Swap DICOMs right with left"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Swap DICOMs head with foot"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Swap DICOMs anterior with posterior"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "JPEG and JPEG 2000 compressed DICOM files"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Lossless JPEG DICOM files"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Patient information"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Study file with all data in one file"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Last opened studies"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "CD and ISO containers"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Print DICOM report"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "1:1 prints"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Screenshots"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Four view layout"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Two view layout"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Stereo view"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Perspective view"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Grid in the 3D view"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Tray icon")}},
    {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Velistra 3D version 2.0"),
     {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "CBCT volume rendering"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "DICOM import"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Axial, coronal and sagittal sections"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Volume filter with histogram"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Window and level of pictures"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Cephalometry"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Cephalometric comparison"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Frankfort plane"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Reference points"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Custom planes"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Point to plane distance"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Plane to plane angle"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Point to point distance"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Angle measurement"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Area measurement"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Measurement macros"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Measurement report"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Overjet and overbite"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Bolton analysis"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Pont analysis"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Korkhaus analysis"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Tonn analysis"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Lundstrom analysis"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Arch forms"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Tooth segmentation"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Virtual set-up"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Brackets"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Wax-up teeth"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Section planes"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Inverse section planes"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Object colours and transparency"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Object scaling"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Pivot translation"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Common transformation of objects")}},
    {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Velistra 3D version 1.6"),
     {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "OBJ import with materials"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "STL import options"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "STLX export"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Model upload"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Model information"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Model integrity check"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Hide model bases"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Show maxilla and mandible separately"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Notes on regions"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Printing of notes"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Patient pictures")}},
    {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Velistra 3D version 1.4"),
     {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Rotation, translation and scaling of the view"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Front, back, left, right, top and bottom views"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Reset view"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Single view mode"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Object rotation and translation"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Point picking"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Distance measurement"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Tooth lengths and widths"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Crown and gingival lengths"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Tooth rotation"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Tooth diameters"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Frontal, horizontal and sagittal planes"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Outline of objects"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Tool bars can be hidden"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Panels can be hidden"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Dock tabs can be reordered"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Window layout is remembered")}},
    {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Velistra 3D version 1.2"),
     {QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "STL import"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Jaw model display"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Upper and lower jaw"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Object list"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Object visibility"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Object colours"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Object deletion"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Study open and save"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Study compression"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Undo and redo of object edits"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Lighting of the 3D view"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Background colours"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Settings dialog"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Logging of errors"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Help file"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "About dialog"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Splash screen"),
      QT_TRANSLATE_NOOP("Tovo::Components::VersionHistoryDialog", "Single instance option")}},
};

QString Translated(const char* text)
{
    return QCoreApplication::translate("Tovo::Components::VersionHistoryDialog", text);
}

} // namespace

VersionHistoryDialog::VersionHistoryDialog(QWidget* parent)
    : QDialog(parent), textEdit(new QTextEdit(this))
{
    setWindowModality(Qt::WindowModal);
    setFixedSize(570, 700);
    setWindowTitle(tr("Version history"));
    textEdit->setReadOnly(true);
    textEdit->setFixedSize(560, 650);
    textEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    textEdit->setLineWrapMode(QTextEdit::NoWrap);
    auto* okPushButton = new QPushButton(tr("Ok"), this);
    connect(okPushButton, &QPushButton::clicked, this, &VersionHistoryDialog::OkPushButtonClickedSlot);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(textEdit, 0, Qt::AlignTop);
    layout->addWidget(okPushButton, 0, Qt::AlignHCenter);
}

void VersionHistoryDialog::FillText()
{
    QString text;
    bool first = true;
    for (const Release& release : kReleases) {
        if (!first)
            text += QLatin1Char('\n');
        first = false;
        text += Translated(release.heading) + QLatin1Char('\n');
        text += QLatin1Char('\n');
        for (const char* item : release.items)
            text += QStringLiteral("- ") + Translated(item) + QLatin1Char('\n');
    }
    textEdit->setText(text);
}

void VersionHistoryDialog::OkPushButtonClickedSlot() { accept(); }

} // namespace Tovo::Components
