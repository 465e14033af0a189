#include "tovo/components/tabwidgets/VirtualArticulatorTabWidget.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ArticulatorAnimationWidget.h"
#include "tovo/components/ComboBox.h"
#include "tovo/components/DoubleSpinBox.h"
#include "tovo/components/ListWidget.h"
#include "tovo/components/SpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryGroup.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/images/InternalImage.h"
#include "tovo/studies/Study.h"
#include "tovo/zebris/Zebris.h"

#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstddef>
#include <iterator>
#include <vector>

namespace Tovo::Components {

namespace {

/// Pick modes of the first and the second condyle point.
constexpr int FirstCondylePickMode = 3;
constexpr int SecondCondylePickMode = 4;
/// Rotation modes: about the left condyle, about the right one.
constexpr int LeftCondyleMode = 1;
constexpr int RightCondyleMode = 2;

} // namespace

VirtualArticulatorTabWidget::VirtualArticulatorTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName("VirtualArticulator");
    setMinimumSize(150, 100);
    CreateContentsNowOrOnFirstUse();
}

void VirtualArticulatorTabWidget::CreateContents()
{
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());

    const auto makeButton = [&](const char* name, void (VirtualArticulatorTabWidget::*slot)()) {
        auto* button = new QPushButton(contents);
        button->setObjectName(name);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setEnabled(false);
        connect(button, &QPushButton::clicked, this, slot);
        layout->addWidget(button, 0, Qt::AlignTop | Qt::AlignHCenter);
        return button;
    };
    int unit = 0;
    // A spin box with its unit label in a row of its own (or in the given box).
    const auto makeValue = [&](QWidget* owner, QBoxLayout* into, const char* name, double minimum, double maximum,
                               double step, void (VirtualArticulatorTabWidget::*slot)(double, bool)) {
        auto* row = new QWidget(owner);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* box = new DoubleSpinBox(row);
        box->setObjectName(name);
        box->setRange(minimum, maximum);
        box->setSingleStep(step);
        box->SetValueNoSignal(0.0);
        box->setEnabled(false);
        connect(box, qOverload<double, bool>(&DoubleSpinBox::valueChanged), this, slot);
        m_Units[unit] = new QLabel(row);
        rowLayout->addWidget(box, 1);
        rowLayout->addWidget(m_Units[unit++]);
        into->addWidget(row, 0, Qt::AlignTop);
        return box;
    };
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const double translationStep = settings.GetTranslationStep();
    const double rotationStep = settings.GetRotationStep();

    m_Pick = makeButton("pickCondylePoints", &VirtualArticulatorTabWidget::PickCondylePointsButtonClickedSlot);
    m_Done = makeButton("doneCondylePoints", &VirtualArticulatorTabWidget::CancelPickCondylePointsButtonClickedSlot);
    m_ProtrusionLabel = new QLabel(contents);
    layout->addWidget(m_ProtrusionLabel, 0, Qt::AlignTop);
    m_Protrusion = makeValue(contents, layout, "protrusion", -20.0, 20.0, translationStep,
                             &VirtualArticulatorTabWidget::BoothCondyleProtrusionValueChangedSlot);
    m_RotationLabel = new QLabel(contents);
    layout->addWidget(m_RotationLabel, 0, Qt::AlignTop);
    m_Rotation = makeValue(contents, layout, "rotation", -20.0, 20.0, rotationStep,
                           &VirtualArticulatorTabWidget::RotationAngleChangedSlot);
    m_RightMode = new QRadioButton(contents);
    m_RightMode->setObjectName("rightCondyleMode");
    connect(m_RightMode, &QRadioButton::clicked, this, &VirtualArticulatorTabWidget::RotateAroundRightCondyleClickedSlot);
    layout->addWidget(m_RightMode, 0, Qt::AlignTop);
    m_RightRotation = makeValue(contents, layout, "rightCondyleRotation", -20.0, 20.0, rotationStep,
                                &VirtualArticulatorTabWidget::RightCondyleRotationAngleChangedSlot);
    m_LeftMode = new QRadioButton(contents);
    m_LeftMode->setObjectName("leftCondyleMode");
    connect(m_LeftMode, &QRadioButton::clicked, this, &VirtualArticulatorTabWidget::RotateAroundLeftCondyleClickedSlot);
    layout->addWidget(m_LeftMode, 0, Qt::AlignTop);
    m_LeftRotation = makeValue(contents, layout, "leftCondyleRotation", -20.0, 20.0, rotationStep,
                               &VirtualArticulatorTabWidget::LeftCondyleRotationAngleChangedSlot);

    m_ExamineLabel = new QLabel(contents);
    layout->addWidget(m_ExamineLabel, 0, Qt::AlignTop);
    auto* examine = new QWidget(contents);
    auto* examineLayout = new QHBoxLayout(examine);
    examineLayout->setContentsMargins(0, 0, 0, 0);
    m_ExamineFrame = new SpinBox(examine);
    m_ExamineFrame->setObjectName("examineFrame");
    m_ExamineFrame->setRange(0, 9999);
    m_ExamineFrame->setEnabled(false);
    connect(m_ExamineFrame, qOverload<int, bool>(&SpinBox::valueChanged), this,
            &VirtualArticulatorTabWidget::ArticulatorExamineValueChangedSlot);
    m_ExamineType = new QComboBox(examine);
    m_ExamineType->setObjectName("examineType");
    m_ExamineType->setEnabled(false);
    connect(m_ExamineType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VirtualArticulatorTabWidget::HandleSelectionChanged);
    examineLayout->addWidget(m_ExamineFrame);
    examineLayout->addWidget(new QLabel(examine));
    examineLayout->addWidget(m_ExamineType, 1);
    layout->addWidget(examine, 0, Qt::AlignTop);
    m_ShowAnimation = makeButton("showAnimation", &VirtualArticulatorTabWidget::ShowAnimationButtonClickedSlot);

    const auto makeEminence = [&](QGroupBox*& group, const char* name,
                                  void (VirtualArticulatorTabWidget::*slot)(double, bool)) {
        group = new QGroupBox(contents);
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(ContentsMargins());
        groupLayout->setSpacing(ContentsSpacing());
        layout->addWidget(group, 0, Qt::AlignTop);
        return makeValue(group, groupLayout, name, 0.0, 60.0, rotationStep, slot);
    };
    m_RightEminence = makeEminence(m_RightEminenceGroup, "rightEminence",
                                   &VirtualArticulatorTabWidget::RightCondyleEmminenceAngleChangedSlot);
    m_LeftEminence = makeEminence(m_LeftEminenceGroup, "leftEminence",
                                  &VirtualArticulatorTabWidget::LeftCondyleEmminenceAngleChangedSlot);

    // The X-ray picture groups: a picture choice and its placement in a grid, kept hidden.
    int xRayLabel = 0;
    const auto makeLabel = [&](QWidget* group) {
        m_XRayLabels[xRayLabel] = new QLabel(group);
        m_XRayLabels[xRayLabel]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return m_XRayLabels[xRayLabel++];
    };
    const auto makePlacement = [&](QWidget* group, const char* name, double limit,
                                   void (VirtualArticulatorTabWidget::*slot)(double, bool)) {
        auto* box = new DoubleSpinBox(group);
        box->setObjectName(name);
        box->setRange(-limit, limit);
        box->SetValueNoSignal(0.0);
        box->setEnabled(false);
        connect(box, qOverload<double, bool>(&DoubleSpinBox::valueChanged), this, slot);
        return box;
    };
    const auto makePictureGroup = [&](QGroupBox*& group, ComboBox*& picture, const char* name,
                                      void (VirtualArticulatorTabWidget::*slot)(int, bool)) {
        group = new QGroupBox(contents);
        group->setObjectName(name);
        group->setVisible(false);
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(ContentsMargins());
        grid->setSpacing(ContentsSpacing());
        picture = new ComboBox(group);
        picture->setObjectName(QString(name) + "Choice");
        picture->addItem(QString());
        picture->setEnabled(false);
        connect(picture, qOverload<int, bool>(&ComboBox::currentIndexChanged), this, slot);
        grid->addWidget(picture, 0, 0, 1, 2);
        layout->addWidget(group, 0, Qt::AlignTop);
        return grid;
    };
    QGridLayout* side = makePictureGroup(m_XRayGroup, m_XRayPicture, "xRayPicture",
                                         &VirtualArticulatorTabWidget::XRayImageCurrentIndexChangedSlot);
    m_XRay[0] = makePlacement(m_XRayGroup, "xRayPositionY", 200.0, &VirtualArticulatorTabWidget::XRayImagePositionYChangedSlot);
    m_XRay[1] = makePlacement(m_XRayGroup, "xRayPositionZ", 200.0, &VirtualArticulatorTabWidget::XRayImagePositionZChangedSlot);
    m_XRay[2] = makePlacement(m_XRayGroup, "xRayRotation", 360.0, &VirtualArticulatorTabWidget::XRayImageRotationChangedSlot);
    side->addWidget(makeLabel(m_XRayGroup), 0, 2);
    side->addWidget(m_XRay[0], 0, 3);
    side->addWidget(makeLabel(m_XRayGroup), 1, 0);
    side->addWidget(m_XRay[2], 1, 1);
    side->addWidget(makeLabel(m_XRayGroup), 1, 2);
    side->addWidget(m_XRay[1], 1, 3);
    QGridLayout* front = makePictureGroup(m_FrontXRayGroup, m_FrontXRayPicture, "frontXRayPicture",
                                          &VirtualArticulatorTabWidget::FrontXRayImageCurrentIndexChangedSlot);
    m_FrontXRay[0] = makePlacement(m_FrontXRayGroup, "frontXRayPositionX", 200.0,
                                   &VirtualArticulatorTabWidget::FrontXRayImagePositionXChangedSlot);
    m_FrontXRay[1] = makePlacement(m_FrontXRayGroup, "frontXRayPositionY", 200.0,
                                   &VirtualArticulatorTabWidget::FrontXRayImagePositionYChangedSlot);
    m_FrontXRay[2] = makePlacement(m_FrontXRayGroup, "frontXRayPositionZ", 200.0,
                                   &VirtualArticulatorTabWidget::FrontXRayImagePositionZChangedSlot);
    m_FrontXRay[3] = makePlacement(m_FrontXRayGroup, "frontXRayRotation", 360.0,
                                   &VirtualArticulatorTabWidget::FrontXRayImageRotationChangedSlot);
    front->addWidget(makeLabel(m_FrontXRayGroup), 0, 2);
    front->addWidget(m_FrontXRay[0], 0, 3);
    front->addWidget(makeLabel(m_FrontXRayGroup), 1, 0);
    front->addWidget(m_FrontXRay[3], 1, 1);
    front->addWidget(makeLabel(m_FrontXRayGroup), 1, 2);
    front->addWidget(m_FrontXRay[1], 1, 3);
    front->addWidget(makeLabel(m_FrontXRayGroup), 2, 2);
    front->addWidget(m_FrontXRay[2], 2, 3);

    m_ObjectsLabel = new QLabel(contents);
    m_ObjectsLabel->setObjectName("objectsLabel");
    m_ObjectsLabel->setWordWrap(true);
    layout->addWidget(m_ObjectsLabel, 0, Qt::AlignTop);
    m_Objects = new ListWidget();
    m_Objects->setParent(contents);
    m_Objects->setObjectName("objects");
    m_Objects->setMinimumHeight(50);
    m_Objects->setMaximumHeight(5000);
    m_Objects->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_Objects->setEnabled(false);
    connect(m_Objects, &QListWidget::itemChanged, this, &VirtualArticulatorTabWidget::ItemChanged);
    connect(m_Objects, &QListWidget::currentRowChanged, this, &VirtualArticulatorTabWidget::currentRowChanged);
    layout->addWidget(m_Objects, 5000);
    setWidget(contents);

    connect(this, &QDockWidget::visibilityChanged, this, &VirtualArticulatorTabWidget::visibilityChangedSlot);
    Retranslate();
}

VirtualArticulatorTabWidget::~VirtualArticulatorTabWidget() = default;

Geometry::Geometry* VirtualArticulatorTabWidget::Scene() const
{
    return m_Study ? m_Study->GetActiveGeometry() : nullptr;
}

void VirtualArticulatorTabWidget::SetStudy(Studies::Study* study)
{
    m_Refreshing = true;
    m_Study = study;
    Geometry::Geometry* scene = Scene();
    DoubleSpinBox* const values[] = {m_Protrusion, m_Rotation,      m_RightRotation,
                                     m_LeftRotation, m_RightEminence, m_LeftEminence};
    if (!scene) {
        m_Objects->clear();
        m_Objects->setEnabled(false);
        for (QRadioButton* mode : {m_RightMode, m_LeftMode}) {
            mode->setAutoExclusive(false);
            mode->setChecked(false);
            mode->setAutoExclusive(true);
        }
        for (DoubleSpinBox* box : values)
            box->setEnabled(false);
        for (QWidget* control : {static_cast<QWidget*>(m_Pick), static_cast<QWidget*>(m_Done),
                                 static_cast<QWidget*>(m_ShowAnimation), static_cast<QWidget*>(m_ExamineType),
                                 static_cast<QWidget*>(m_XRayPicture), static_cast<QWidget*>(m_FrontXRayPicture)})
            control->setEnabled(false);
        for (DoubleSpinBox* box : m_XRay)
            box->setEnabled(false);
        for (DoubleSpinBox* box : m_FrontXRay)
            box->setEnabled(false);
        m_Refreshing = false;
        return;
    }
    const Geometry::GeometryParameters& parameters = scene->GetParameters();
    const Zebris::Zebris* recording = scene->GetZebris();
    if (recording) {
        static const char* const names[] = {"Opening",      "Laterotrusion", "Protrusion",   "Posselt Front",
                                            "MVC",          "Chewing Right", "Chewing Left", "Chewing"};
        m_ExamineType->clear();
        const std::size_t records = recording->GetRecordings().size();
        for (std::size_t i = 0; i < records; ++i)
            m_ExamineType->addItem(i < std::size(names) ? tr(names[i]) : tr("Unknown examine"));
        m_ExamineType->setCurrentIndex(scene->GetArticulatorRecordingIndex());
    }
    m_ExamineLabel->setEnabled(recording != nullptr);
    m_ShowAnimation->setEnabled(true);
    UpdateObjectList(*scene);

    m_Rotation->SetValueNoSignal(scene->GetArticulatorRotationAngle());
    m_RightRotation->SetValueNoSignal(scene->GetRightCondyleRotationAngle());
    m_LeftRotation->SetValueNoSignal(scene->GetLeftCondyleRotationAngle());
    m_Protrusion->SetValueNoSignal(scene->GetBothCondylesProtrusion());
    m_ExamineFrame->setValue(scene->GetArticulatorSampleIndex());
    m_LeftEminence->SetValueNoSignal(scene->GetLeftEminenceAngle());
    m_RightEminence->SetValueNoSignal(scene->GetRightEminenceAngle());

    const bool picking = parameters.pickMode == FirstCondylePickMode || parameters.pickMode == SecondCondylePickMode;
    m_Done->setEnabled(picking);
    m_Pick->setEnabled(!picking);
    for (DoubleSpinBox* box : {m_Rotation, m_Protrusion, m_RightEminence, m_LeftEminence})
        box->setEnabled(true);
    const int mode = parameters.articulatorRotationMode;
    m_RightRotation->setEnabled(mode == RightCondyleMode);
    m_LeftRotation->setEnabled(mode == LeftCondyleMode);
    if (mode == LeftCondyleMode || mode == RightCondyleMode) {
        (mode == LeftCondyleMode ? m_LeftMode : m_RightMode)->setChecked(true);
    } else {
        for (QRadioButton* button : {m_RightMode, m_LeftMode}) {
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
    }
    UpdatePictures(*scene);
    m_Refreshing = false;
}

void VirtualArticulatorTabWidget::UpdatePictures(Geometry::Geometry& scene)
{
    m_FillingPictures = true;
    QStringList names{tr("none")};
    for (const Images::InternalImage* picture : scene.GetInternalImages())
        names << QString::fromStdWString(picture->GetName());
    const Geometry::GeometryParameters& parameters = scene.GetParameters();
    // Item 0 is "none"; a stored index past the list shows "none" too.
    const auto fill = [&](ComboBox* choice, int index, DoubleSpinBox* const* boxes, const float* values, int count) {
        choice->clear();
        choice->addItems(names);
        choice->setEnabled(true);
        const int item = index >= 0 && index + 1 < names.size() ? index + 1 : 0;
        choice->setCurrentIndex(item);
        for (int k = 0; k < count; ++k) {
            boxes[k]->setEnabled(item != 0);
            boxes[k]->SetValueNoSignal(values[k]);
        }
    };
    const float side[] = {parameters.xRayImagePositionY, parameters.xRayImagePositionZ, parameters.xRayImageRotation};
    fill(m_XRayPicture, parameters.currentImageIndex, m_XRay, side, 3);
    const float front[] = {parameters.frontXRayImagePositionX, parameters.frontXRayImagePositionY,
                           parameters.frontXRayImagePositionZ, parameters.frontXRayImageRotation};
    fill(m_FrontXRayPicture, parameters.currentFrontXRayImageIndex, m_FrontXRay, front, 4);
    m_FillingPictures = false;
}

void VirtualArticulatorTabWidget::UpdateObjectList(Geometry::Geometry& scene)
{
    const std::vector<Geometry::GeometryGroup*>& groups = scene.GetGroups();
    const std::vector<Geometry::GeometryObject*>& objects = scene.GetObjects();
    const auto name = [](const auto* item) { return QString::fromStdWString(item->GetName()); };
    const auto state = [](bool moves) { return moves ? Qt::Checked : Qt::Unchecked; };
    m_Objects->setUpdatesEnabled(false);
    int row = -1;
    bool same = m_Objects->count() == static_cast<int>(groups.size() + objects.size());
    if (same) {
        row = m_Objects->currentRow();
        int i = 0;
        for (const Geometry::GeometryGroup* group : groups) {
            const QListWidgetItem* item = m_Objects->item(i++);
            same = same && item->checkState() == state(group->IsMovingWithArticulator()) && item->text() == name(group);
        }
        for (const Geometry::GeometryObject* object : objects) {
            const QListWidgetItem* item = m_Objects->item(i++);
            same = same && item->checkState() == state(object->GetParameters()->movesWithArticulator) &&
                   item->text() == name(object);
        }
    }
    m_SettingRow = true;
    if (!same) {
        m_Objects->clear();
        const auto add = [&](const QString& text, bool moves, bool grouped, const QColor* colour) {
            auto* item = new QListWidgetItem(text, m_Objects);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(state(moves));
            if (colour)
                item->setForeground(*colour);
            item->setHidden(grouped);
        };
        const QColor red(255, 0, 0);
        for (const Geometry::GeometryGroup* group : groups)
            add(name(group), group->IsMovingWithArticulator(), group->GetGroupId() != -1, &red);
        for (const Geometry::GeometryObject* object : objects)
            add(name(object), object->GetParameters()->movesWithArticulator, object->GetGroupId() != -1, nullptr);
    }
    m_Objects->setCurrentRow(row);
    m_SettingRow = false;
    m_Objects->setEnabled(!scene.HasThreePlanePoints());
    m_Objects->setUpdatesEnabled(true);
}

void VirtualArticulatorTabWidget::ItemChanged(QListWidgetItem* item)
{
    Geometry::Geometry* scene = Scene();
    if (!scene || m_SettingRow || !item)
        return;
    const int row = m_Objects->row(item);
    const bool moves = item->checkState() == Qt::Checked;
    const std::vector<Geometry::GeometryGroup*>& groups = scene->GetGroups();
    const std::vector<Geometry::GeometryObject*>& objects = scene->GetObjects();
    if (row >= 0 && row < static_cast<int>(groups.size()))
        groups[static_cast<std::size_t>(row)]->SetMovesWithArticulator(moves, nullptr);
    else if (row >= 0 && row - static_cast<int>(groups.size()) < static_cast<int>(objects.size()))
        objects[static_cast<std::size_t>(row) - groups.size()]->SetMovesWithArticulator(moves, nullptr);
}

void VirtualArticulatorTabWidget::currentRowChanged(int row)
{
    if (m_SettingRow)
        return;
    if (Geometry::Geometry* scene = Scene())
        scene->SelectItemByIndex(row);
}

void VirtualArticulatorTabWidget::visibilityChangedSlot(bool visible)
{
    m_TabVisible = visible;
    if (!m_Study)
        return;
    Geometry::Geometry* scene = Scene();
    if (!visible && scene) {
        const int mode = scene->GetParameters().pickMode;
        if (mode == FirstCondylePickMode || mode == SecondCondylePickMode)
            scene->CancelPointPicking();
    }
    if (!m_Study->IsComparison())
        m_Study->SetArticulatorTabActive(visible);
}

void VirtualArticulatorTabWidget::ArticulatorExamineValueChangedSlot(int frame, bool record)
{
    Geometry::Geometry* scene = Scene();
    const Zebris::Zebris* recording = scene ? scene->GetZebris() : nullptr;
    if (!recording)
        return;
    const int type = scene->GetArticulatorRecordingIndex();
    const auto& records = recording->GetRecordings();
    if (type < 0 || type >= static_cast<int>(records.size()))
        return;
    if (frame < 0 || frame >= static_cast<int>(records[static_cast<std::size_t>(type)].size())) {
        frame = 0;
        m_ExamineFrame->setValue(0);
    }
    scene->SetArticulatorExamine(frame, record);
}

void VirtualArticulatorTabWidget::RotationAngleChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetRotationAngle(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::RightCondyleRotationAngleChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetRotationAngleOfRightCondyle(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::LeftCondyleRotationAngleChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetRotationAngleOfLeftCondyle(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::BoothCondyleProtrusionValueChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetCondylesProtrusion(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::LeftCondyleEmminenceAngleChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetLeftCondyleEmminenceAngle(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::RightCondyleEmminenceAngleChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetRightCondyleEmminenceAngle(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::XRayImagePositionYChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->UpdateCurrentImagePositionY(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::XRayImagePositionZChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->UpdateCurrentImagePositionZ(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::XRayImageRotationChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->UpdateCurrentImageRotation(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::FrontXRayImagePositionYChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetFrontXRayImagePositionY(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::FrontXRayImagePositionXChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetFrontXRayImagePositionX(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::FrontXRayImagePositionZChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetFrontXRayImagePositionZ(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::FrontXRayImageRotationChangedSlot(double value, bool record)
{
    if (Geometry::Geometry* scene = Scene())
        scene->SetFrontXRayImageRotation(static_cast<float>(value), record);
}

void VirtualArticulatorTabWidget::XRayImageCurrentIndexChangedSlot(int index, bool record)
{
    if (m_FillingPictures)
        return;
    if (Geometry::Geometry* scene = Scene())
        scene->UpdateCurrentImage(index - 1, record, false, nullptr);
}

void VirtualArticulatorTabWidget::FrontXRayImageCurrentIndexChangedSlot(int index, bool record)
{
    if (m_FillingPictures)
        return;
    if (Geometry::Geometry* scene = Scene())
        scene->SetFrontXRayImageIndex(index - 1, record);
}

void VirtualArticulatorTabWidget::PickCondylePointsButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->StartCondylePointsPicking();
}

void VirtualArticulatorTabWidget::CancelPickCondylePointsButtonClickedSlot()
{
    if (Geometry::Geometry* scene = Scene())
        scene->CancelPointPicking();
}

void VirtualArticulatorTabWidget::RotateAroundRightCondyleClickedSlot(bool)
{
    if (Geometry::Geometry* scene = Scene())
        scene->UpdateArticulatorRotationMode(RightCondyleMode, nullptr, true);
}

void VirtualArticulatorTabWidget::RotateAroundLeftCondyleClickedSlot(bool)
{
    if (Geometry::Geometry* scene = Scene())
        scene->UpdateArticulatorRotationMode(LeftCondyleMode, nullptr, true);
}

void VirtualArticulatorTabWidget::ShowAnimationButtonClickedSlot()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    m_Animation = std::make_unique<ArticulatorAnimationWidget>(nullptr, scene);
    m_Animation->setWindowFlags(Qt::WindowStaysOnTopHint);
    if (const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr)
        m_Animation->move(window->x() + window->width() - m_Animation->width() - 20, window->y() + 50);
    m_Animation->exec();
}

void VirtualArticulatorTabWidget::HandleSelectionChanged(int index)
{
    if (m_Refreshing)
        return;
    if (Geometry::Geometry* scene = Scene())
        scene->SetArticulatorExamineType(index, true);
}

void VirtualArticulatorTabWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    TabVisibility::changeEvent(event);
}

void VirtualArticulatorTabWidget::Retranslate()
{
    m_Pick->setText(tr("Pick condyle points"));
    m_Done->setText(PaddedText(tr("Done")));
    m_ProtrusionLabel->setText(tr("Protrusion"));
    m_RotationLabel->setText(tr("Rotation around condyles"));
    m_RightMode->setText(tr("Rotation around right condyle"));
    m_LeftMode->setText(tr("Rotation around left condyle"));
    m_ExamineLabel->setText(tr("Articulator examine"));
    m_ObjectsLabel->setText(tr("Ticked objects move with the articulator (the lower jaw):"));
    m_ShowAnimation->setText(tr("Show animation"));
    m_RightEminenceGroup->setTitle(tr("Right condyle eminence angle"));
    m_LeftEminenceGroup->setTitle(tr("Left condyle eminence angle"));
    m_XRayGroup->setTitle(tr("XRay picture"));
    m_FrontXRayGroup->setTitle(tr("Front XRay picture"));
    const char* const xRayLabels[] = {"x", "Rotation", "z", "x", "Rotation", "y", "z"};
    for (int i = 0; i < 7; ++i)
        m_XRayLabels[i]->setText(tr(xRayLabels[i]));
    for (ComboBox* choice : {m_XRayPicture, m_FrontXRayPicture})
        choice->setItemText(0, tr("none"));
    m_Units[0]->setText(tr("mm"));
    for (int i = 1; i < 6; ++i)
        m_Units[i]->setText(tr("degrees"));
}

} // namespace Tovo::Components
