#include "tovo/components/ImplantPropertiesToolbar.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ImplantsLibraryDialog.h"
#include "tovo/components/Slider.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/implants/GuidingLayer.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/layers/ToothMark.h"
#include "tovo/layers/LayerContainer.h"
#include "tovo/studies/Study.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace Tovo::Components {

namespace {

const QColor IconBackground("#DDDEE0");
const QColor IconText("#385e7d");

QPixmap SkinPicture(const QString& name)
{
    return QPixmap(QString::fromStdWString(
        ApplicationSettings::Settings::Instance().GetLayoutPath(name.toStdWString())));
}

QString OneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

constexpr int BodyLayerKey = 0;
constexpr int GuidingLayerKey = 9;
// The sleeve's wall around its inner radius, in millimetres.
constexpr double SleeveWall = 0.2;

// A turn in whole degrees with the degree sign.
QString Degrees(double value)
{
    return QString::number(static_cast<int>(value)) + QChar(0x00B0);
}

// Shows the value picture at its own size, so that its text is not scaled.
void SetValueIcon(QAbstractButton& button, const QIcon& icon)
{
    button.setIcon(icon);
    if (!icon.availableSizes().isEmpty())
        button.setIconSize(icon.availableSizes().front());
}

} // namespace

ImplantPropertiesToolbar::ImplantPropertiesToolbar(QWidget* messageParent, QObject* parent)
    : QObject(parent), m_MessageParent(messageParent)
{
}

ImplantPropertiesToolbar::~ImplantPropertiesToolbar() = default;

void ImplantPropertiesToolbar::AddControls(QToolBar* toolBar)
{
    m_ToolBar = toolBar;
    const auto add = [&](QAbstractButton*& button, const char* name, void (ImplantPropertiesToolbar::*slot)()) {
        auto* toolButton = new QToolButton(toolBar);
        toolButton->setObjectName(name);
        toolButton->setAutoRaise(true);
        toolBar->addWidget(toolButton);
        connect(toolButton, &QToolButton::clicked, this, slot);
        button = toolButton;
    };
    add(m_BrandButton, "implantBrand", &ImplantPropertiesToolbar::ChangeImplantBrand);
    add(m_TypeButton, "implantType", &ImplantPropertiesToolbar::ChangeImplantType);
    add(m_DiameterButton, "implantDiameter", &ImplantPropertiesToolbar::ChangeImplantDiameter);
    add(m_LengthButton, "implantLength", &ImplantPropertiesToolbar::ChangeImplantLength);
    m_BrandButton->setToolTip(tr("Producer"));
    m_TypeButton->setToolTip(tr("Product line"));
    m_DiameterButton->setToolTip(tr("Implant diameter"));
    m_LengthButton->setToolTip(tr("Implant length"));
    toolBar->addSeparator();

    auto* dual = new QToolButton(toolBar);
    dual->setObjectName("guidingDual");
    dual->setCheckable(true);
    dual->setText(tr("Dual sleeve"));
    toolBar->addWidget(dual);
    connect(dual, &QToolButton::toggled, this, &ImplantPropertiesToolbar::GuidingTypeChanged);
    m_DualButton = dual;
    auto* version = new QToolButton(toolBar);
    version->setObjectName("guidingVersion");
    toolBar->addWidget(version);
    m_VersionButton = version;
    m_VersionCombo = new QComboBox(toolBar);
    m_VersionCombo->setObjectName("guidingVersionCombo");
    toolBar->addWidget(m_VersionCombo);
    connect(m_VersionCombo, QOverload<int>::of(&QComboBox::activated), this,
            &ImplantPropertiesToolbar::GuidingCylinderDistanceChanged);
    connect(version, &QToolButton::clicked, m_VersionCombo, &QComboBox::showPopup);
    const auto addValue = [&](QAbstractButton*& button, QAbstractSlider*& slider, const char* name,
                              const QString& tip, int minimum, int maximum,
                              void (ImplantPropertiesToolbar::*slot)(int, bool)) {
        auto* toolButton = new QToolButton(toolBar);
        toolButton->setObjectName(QString::fromLatin1(name) + "Button");
        toolButton->setToolTip(tip);
        toolButton->setAutoRaise(true);
        toolBar->addWidget(toolButton);
        auto* valueSlider = new Slider(Qt::Horizontal, toolBar);
        valueSlider->setObjectName(QString::fromLatin1(name) + "Slider");
        valueSlider->setToolTip(tip);
        valueSlider->setRange(minimum, maximum);
        valueSlider->setMaximumWidth(120);
        toolBar->addWidget(valueSlider);
        connect(valueSlider, &Slider::valueChanged, this, slot);
        connect(toolButton, &QToolButton::clicked, valueSlider, [valueSlider] { valueSlider->setFocus(Qt::OtherFocusReason); });
        button = toolButton;
        slider = valueSlider;
    };
    addValue(m_GuidingDiameterButton, m_InnerDiameterSlider, "guidingDiameter", tr("Sleeve inner diameter"), 5, 100,
             &ImplantPropertiesToolbar::GuidingInnerDiameterChanged);
    addValue(m_GuidingLengthButton, m_GuidingLengthSlider, "guidingLength", tr("Sleeve length"), 10, 200,
             &ImplantPropertiesToolbar::GuidingLengthChanged);
    addValue(m_HeightButton, m_HeightSlider, "guidingHeight", tr("Sleeve height above the implant"), 5, 200,
             &ImplantPropertiesToolbar::GuidingHeightAboveImplantChanged);
    addValue(m_GuidingRotationButton, m_RotationSlider, "guidingRotation", tr("Sleeve rotation"), 0, 359,
             &ImplantPropertiesToolbar::GuidingRotationChanged);
    SetStudy(m_Study);
}

void ImplantPropertiesToolbar::SetStudy(Studies::Study* study)
{
    m_Study = study;
    if (!m_BrandButton)
        return;
    if (!study) {
        ClearProperties(0);
        return;
    }
    if (!study->GetActiveGeometry())
        return;
    if (const Implants::Implant* implant = CurrentImplant())
        UpdateProperties(*implant);
    else
        ClearProperties(study->GetLayerContainer().GetParameters().m_Curves.CountSelectedImplantMarks());
}

QIcon ImplantPropertiesToolbar::CreateValueIcon(const QString& picture, const QString& text)
{
    const QPixmap background = SkinPicture(picture);
    const int textWidth = QFontMetrics(QFont()).horizontalAdvance(text);
    const int width = std::max(textWidth, background.width());
    const int height = background.height();
    if (width <= 0 || height <= 0)
        return QIcon();
    QPixmap pixmap(width, height);
    pixmap.fill(IconBackground);
    QPainter painter(&pixmap);
    painter.drawPixmap(0, 0, background);
    painter.setPen(IconText);
    painter.drawText(QRect(0, height / 2, width, height / 2), Qt::AlignCenter, text);
    painter.end();
    return QIcon(pixmap);
}

QIcon ImplantPropertiesToolbar::CreateLengthIcon(const QString& text)
{
    const QPixmap background = SkinPicture(QStringLiteral("toolbar/length_bg.png"));
    const int textWidth = QFontMetrics(QFont()).horizontalAdvance(text);
    QPixmap pixmap(32, textWidth + 10);
    pixmap.fill(IconBackground);
    QPainter painter(&pixmap);
    painter.drawPixmap(0, 0, background);
    painter.setPen(IconText);
    painter.drawText(QRect(8, 0, textWidth + 2, 32), Qt::AlignCenter, text);
    painter.end();
    return QIcon(pixmap);
}

Implants::Implant* ImplantPropertiesToolbar::CurrentImplant() const
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    return scene ? scene->GetCurrentImplant() : nullptr;
}

std::unique_ptr<Implants::ImplantSettings> ImplantPropertiesToolbar::DefinitionCopy() const
{
    const Implants::Implant* implant = CurrentImplant();
    if (!implant || !implant->GetDefinition())
        return nullptr;
    auto copy = std::make_unique<Implants::ImplantSettings>();
    copy->CopyFrom(*implant->GetDefinition());
    return copy;
}

void ImplantPropertiesToolbar::UpdateProperties(const Implants::Implant& implant)
{
    for (QAbstractButton* button : {m_BrandButton, m_TypeButton, m_DiameterButton, m_LengthButton, m_DualButton,
                                    m_VersionButton, m_GuidingDiameterButton, m_GuidingLengthButton, m_HeightButton,
                                    m_GuidingRotationButton})
        button->setEnabled(true);
    const Implants::ImplantSettings* definition = implant.GetDefinition();
    m_BrandButton->setText(definition ? QString::fromStdWString(definition->GetProducer()) : QStringLiteral("-"));
    m_TypeButton->setText(definition ? QString::fromStdWString(definition->GetLine()) : QStringLiteral("-"));
    SetValueIcon(*m_DiameterButton,
                 CreateValueIcon(QStringLiteral("toolbar/diameter_bg.png"), OneDecimal(2.0 * implant.GetFirstRadius())));
    SetValueIcon(*m_LengthButton, CreateLengthIcon(OneDecimal(implant.GetImplantHeight(false))));
    if (Implants::GuidingLayer* guiding = GetCurrentGuidingLayer()) {
        UpdateGuidingProperties(*guiding);
    } else {
        for (const auto& [button, picture] : {std::pair{m_GuidingLengthButton, "toolbar/length2_bg.png"},
                                              {m_GuidingRotationButton, "toolbar/rotation_bg.png"},
                                              {m_VersionButton, "toolbar/iso_con_bg.png"}})
            SetValueIcon(*button, CreateValueIcon(QString::fromLatin1(picture), QStringLiteral("-")));
    }
    m_ToolBar->update();
}

void ImplantPropertiesToolbar::ClearProperties(int selectedMarks)
{
    for (QAbstractButton* button : {m_BrandButton, m_TypeButton, m_DiameterButton, m_LengthButton, m_DualButton,
                                    m_VersionButton, m_GuidingDiameterButton, m_GuidingLengthButton, m_HeightButton,
                                    m_GuidingRotationButton})
        button->setEnabled(false);
    if (selectedMarks > 1)
        UpdateGuidingVersionForSelection();
    m_BrandButton->setText(QStringLiteral("-"));
    m_TypeButton->setText(QStringLiteral("-"));
    SetValueIcon(*m_DiameterButton, CreateValueIcon(QStringLiteral("toolbar/diameter_bg.png"), QStringLiteral("-")));
    SetValueIcon(*m_LengthButton, CreateLengthIcon(QStringLiteral("-")));
    m_ToolBar->update();
}

void ImplantPropertiesToolbar::ChangeImplantProperty(Implants::ImplantSettings* filter, float referenceDiameter,
                                                     float referenceLength)
{
    if (!m_LibraryDialog) {
        m_LibraryDialog = new ImplantsLibraryDialog(m_ToolBar, false);
        m_LibraryDialog->setModal(false);
        connect(m_LibraryDialog, &QDialog::accepted, this, &ImplantPropertiesToolbar::ImplantsLibraryDialogAccepted);
        connect(m_LibraryDialog, &QDialog::rejected, this,
                [this] { m_LibraryDialog->SetFilter(nullptr, 0.0f, 0.0f); });
    }
    m_LibraryDialog->SetFilter(filter, referenceDiameter, referenceLength);
    m_LibraryDialog->SetManageMode(false);
    m_LibraryDialog->GetImplantsView()->sortByColumn(ImplantsLibraryDialog::TopColumn, Qt::AscendingOrder);
    m_LibraryDialog->exec();
    m_LibraryDialog->GetImplantsView()->sortByColumn(ImplantsLibraryDialog::ModelColumn, Qt::AscendingOrder);
}

void ImplantPropertiesToolbar::ChangeImplantPropertyBy(void (*narrow)(Implants::ImplantSettings&))
{
    const Implants::Implant* implant = CurrentImplant();
    if (!implant)
        return;
    std::unique_ptr<Implants::ImplantSettings> filter;
    if (narrow) {
        filter = DefinitionCopy();
        if (!filter)
            return;
        narrow(*filter);
    }
    ChangeImplantProperty(filter.release(), static_cast<float>(2.0 * implant->GetFirstRadius()),
                          static_cast<float>(implant->GetImplantHeight(false)));
}

void ImplantPropertiesToolbar::ChangeImplantBrand()
{
    ChangeImplantPropertyBy(nullptr);
}

void ImplantPropertiesToolbar::ChangeImplantType()
{
    ChangeImplantPropertyBy([](Implants::ImplantSettings& filter) { filter.SetLine(std::wstring()); });
}

void ImplantPropertiesToolbar::ChangeImplantDiameter()
{
    ChangeImplantPropertyBy([](Implants::ImplantSettings& filter) {
        if (Implants::ImplantLayer* body = filter.GetLayer(0))
            body->SetRadii({});
    });
}

void ImplantPropertiesToolbar::ChangeImplantLength()
{
    ChangeImplantPropertyBy([](Implants::ImplantSettings& filter) {
        if (Implants::ImplantLayer* body = filter.GetLayer(0))
            body->SetHeights({});
    });
}

void ImplantPropertiesToolbar::ImplantsLibraryDialogAccepted()
{
    m_LibraryDialog->SetFilter(nullptr, 0.0f, 0.0f);
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene || !scene->GetCurrentImplant())
        return;
    if (const Implants::ImplantSettings* model =
            Implants::ImplantsLibrary::Instance().GetImplant(m_LibraryDialog->GetSelectedIndex()))
        scene->ResetSelectedImplantModel(model);
}

// ---- The guiding sleeve ----------------------------------------------------------------------

Implants::GuidingLayer* ImplantPropertiesToolbar::GetCurrentGuidingLayer() const
{
    const Implants::Implant* implant = CurrentImplant();
    Implants::ImplantSettings* definition = implant ? implant->GetDefinition() : nullptr;
    return definition ? dynamic_cast<Implants::GuidingLayer*>(definition->GetLayer(GuidingLayerKey)) : nullptr;
}

void ImplantPropertiesToolbar::RecordCurrentImplant()
{
    if (Implants::Implant* implant = CurrentImplant(); implant && implant->GetDefinition())
        implant->SetParameters(*implant->GetDefinition(), nullptr);
}

std::vector<Implants::Implant*> ImplantPropertiesToolbar::MarkedDualSleeveImplants() const
{
    std::vector<Implants::Implant*> matched;
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return matched;
    for (const Layers::ToothMark& mark : m_Study->GetLayerContainer().GetParameters().m_Curves.GetSelectedToothMarks()) {
        for (Implants::Implant* implant : scene->GetImplants()) {
            const auto* guiding = implant->GetDefinition()
                ? dynamic_cast<const Implants::GuidingLayer*>(implant->GetDefinition()->GetLayer(GuidingLayerKey))
                : nullptr;
            if (implant->GetImplantParameters().toothNumber == mark.m_nKey && guiding && !guiding->GetVersions().empty())
                matched.push_back(implant);
        }
    }
    return matched;
}

void ImplantPropertiesToolbar::UpdateGuidingProperties(Implants::GuidingLayer& guiding)
{
    const QSignalBlocker blockDual(m_DualButton);
    const QSignalBlocker blockCombo(m_VersionCombo);
    const QSignalBlocker blockDiameter(m_InnerDiameterSlider);
    const QSignalBlocker blockLength(m_GuidingLengthSlider);
    const QSignalBlocker blockHeight(m_HeightSlider);
    const QSignalBlocker blockRotation(m_RotationSlider);
    m_DualButton->setChecked(guiding.IsDual());
    m_GuidingRotationButton->setEnabled(true);
    SetValueIcon(*m_GuidingRotationButton, CreateValueIcon(QStringLiteral("toolbar/rotation_bg.png"),
                                                           Degrees(guiding.GetRotation())));
    m_RotationSlider->setValue(static_cast<int>(guiding.GetRotation()));

    const std::vector<std::pair<std::string, float>> versions = guiding.GetVersions();
    m_VersionButton->setEnabled(!versions.empty());
    QString versionName = QStringLiteral("-");
    m_VersionCombo->clear();
    for (const auto& [name, distance] : versions) {
        m_VersionCombo->addItem(tr("Version %1").arg(QString::fromStdString(name)));
        if (distance == guiding.GetCylinderDistance()) {
            versionName = QString::fromStdString(name);
            m_VersionCombo->setCurrentIndex(m_VersionCombo->count() - 1);
        }
    }
    SetValueIcon(*m_VersionButton, CreateValueIcon(QStringLiteral("toolbar/iso_con_bg.png"), versionName));

    const auto [minimumDiameter, maximumDiameter] = guiding.GetInnerDiameterRange();
    if (guiding.GetRadii().empty()) {
        m_InnerDiameterSlider->setValue(static_cast<int>(minimumDiameter * 10.0f));
        SetValueIcon(*m_GuidingDiameterButton,
                     CreateValueIcon(QStringLiteral("toolbar/diameter_bg.png"), QStringLiteral("-")));
    } else {
        m_InnerDiameterSlider->setRange(static_cast<int>(minimumDiameter * 10.0f),
                                        static_cast<int>(maximumDiameter * 10.0f));
        if (2.0 * guiding.GetRadii().front() > maximumDiameter)
            GuidingInnerDiameterChanged(static_cast<int>(maximumDiameter * 10.0f), false); // narrowed to the range
        else
            SetValueIcon(*m_GuidingDiameterButton, CreateValueIcon(QStringLiteral("toolbar/diameter_bg.png"),
                                                                   QString::number(2.0 * guiding.GetRadii().front())));
        m_InnerDiameterSlider->setValue(static_cast<int>(std::lround(guiding.GetRadii().front() * 20.0)));
    }

    const Implants::ImplantLayer* body = CurrentImplant()->GetDefinition()->GetLayer(BodyLayerKey);
    const auto [minimumHeight, maximumHeight] = guiding.GetHeightAboveImplantRange();
    if (guiding.GetHeights().empty() || !body) {
        m_HeightSlider->setValue(static_cast<int>(minimumHeight * 10.0f));
        SetValueIcon(*m_HeightButton, CreateValueIcon(QStringLiteral("toolbar/distance_bg.png"), QStringLiteral("-")));
        m_GuidingLengthSlider->setValue(
            static_cast<int>(std::lround(ApplicationSettings::Settings::Instance().SleevesCylinderHeight * 10.0f)));
        SetValueIcon(*m_GuidingLengthButton,
                     CreateValueIcon(QStringLiteral("toolbar/length2_bg.png"), QStringLiteral("-")));
        return;
    }
    const double length = guiding.GetHeights().front();
    SetValueIcon(*m_GuidingLengthButton, CreateValueIcon(QStringLiteral("toolbar/length2_bg.png"), OneDecimal(length)));
    m_GuidingLengthSlider->setValue(static_cast<int>(std::lround(length * 10.0)));
    const float height = static_cast<float>(body->GetOffset() - guiding.GetOffset() - length);
    SetValueIcon(*m_HeightButton, CreateValueIcon(QStringLiteral("toolbar/distance_bg.png"), OneDecimal(height)));
    m_HeightSlider->setRange(static_cast<int>(minimumHeight * 10.0f), static_cast<int>(maximumHeight * 10.0f));
    m_HeightSlider->setValue(static_cast<int>(std::lround(height * 10.0f)));
}

void ImplantPropertiesToolbar::UpdateGuidingVersionForSelection()
{
    const std::vector<Implants::Implant*> matched = MarkedDualSleeveImplants();
    if (matched.empty() ||
        matched.size() != static_cast<size_t>(m_Study->GetLayerContainer().GetParameters().m_Curves.GetSelectedToothMarks().size()))
        return;
    m_VersionButton->setEnabled(true);
    const auto guidingOf = [](const Implants::Implant* implant) {
        return static_cast<const Implants::GuidingLayer*>(implant->GetDefinition()->GetLayer(GuidingLayerKey));
    };
    const float distance = guidingOf(matched.front())->GetCylinderDistance();
    const bool same = std::all_of(matched.begin(), matched.end(), [&](const Implants::Implant* implant) {
        return guidingOf(implant)->GetCylinderDistance() == distance;
    });
    if (!same) {
        SetValueIcon(*m_VersionButton, CreateValueIcon(QStringLiteral("toolbar/iso_con_bg.png"), QStringLiteral("-")));
        return;
    }
    for (const auto& [name, versionDistance] : guidingOf(matched.front())->GetVersions()) {
        if (versionDistance != distance)
            continue;
        const QSignalBlocker block(m_VersionCombo);
        m_VersionCombo->setCurrentText(tr("Version %1").arg(QString::fromStdString(name)));
        SetValueIcon(*m_VersionButton,
                     CreateValueIcon(QStringLiteral("toolbar/iso_con_bg.png"), QString::fromStdString(name)));
    }
}

void ImplantPropertiesToolbar::GuidingEdited(Implants::GuidingLayer& guiding)
{
    guiding.Generate();
    CurrentImplant()->UpdateBoundingBoxes();
    m_Study->UpdateGeometry();
}

void ImplantPropertiesToolbar::GuidingTypeChanged(bool isDual)
{
    if (!GetCurrentGuidingLayer())
        return;
    RecordCurrentImplant();
    Implants::GuidingLayer* guiding = GetCurrentGuidingLayer();
    guiding->SetDual(isDual);
    const ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const double diameter = isDual ? settings.DoubleSleevesDiameter : settings.SingleSleevesDiameter;
    guiding->SetRadii({diameter / 2.0, diameter / 2.0});
    guiding->SetWallRadius(diameter / 2.0 + SleeveWall);
    UpdateGuidingProperties(*guiding);
    GuidingEdited(*guiding);
}

void ImplantPropertiesToolbar::GuidingCylinderDistanceChanged(int index)
{
    QString applied;
    {
        History::CommandsSet commands(true);
        for (Implants::Implant* implant : MarkedDualSleeveImplants()) {
            implant->SetParameters(*implant->GetDefinition(), &commands);
            auto* guiding = static_cast<Implants::GuidingLayer*>(implant->GetDefinition()->GetLayer(GuidingLayerKey));
            const std::vector<std::pair<std::string, float>> versions = guiding->GetVersions();
            if (index < 0 || index >= static_cast<int>(versions.size()))
                continue;
            guiding->SetCylinderDistance(versions[static_cast<size_t>(index)].second);
            guiding->Generate();
            applied = QString::fromStdString(versions[static_cast<size_t>(index)].first);
            commands.NotifyVolumeAndSceneChanged();
        }
        SetValueIcon(*m_VersionButton, CreateValueIcon(QStringLiteral("toolbar/iso_con_bg.png"), applied));
        const QSignalBlocker block(m_VersionCombo);
        m_VersionCombo->setCurrentText(tr("Version %1").arg(applied));
    }
}

void ImplantPropertiesToolbar::GuidingInnerDiameterChanged(int newDiameter, bool addToHistory)
{
    Implants::GuidingLayer* guiding = GetCurrentGuidingLayer();
    if (!guiding || guiding->GetHeights().empty())
        return;
    if (addToHistory) {
        RecordCurrentImplant();
        guiding = GetCurrentGuidingLayer();
    }
    const double radius = newDiameter * 0.05;
    guiding->SetRadii({radius, radius});
    guiding->SetWallRadius(radius + SleeveWall);
    SetValueIcon(*m_GuidingDiameterButton,
                 CreateValueIcon(QStringLiteral("toolbar/diameter_bg.png"), QString::number(2.0 * radius)));
    GuidingEdited(*guiding);
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    (guiding->IsDual() ? settings.DoubleSleevesDiameter : settings.SingleSleevesDiameter) = static_cast<float>(2.0 * radius);
    settings.Save();
}

void ImplantPropertiesToolbar::GuidingLengthChanged(int newLength, bool addToHistory)
{
    Implants::GuidingLayer* guiding = GetCurrentGuidingLayer();
    if (!guiding)
        return;
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    const double length = newLength * 0.1;
    // A new sleeve is an undo step too.
    if (addToHistory) {
        RecordCurrentImplant();
        guiding = GetCurrentGuidingLayer();
    }
    if (guiding->GetHeights().empty()) {
        // A new sleeve: the last single diameter, standing at the last height above the implant.
        guiding->SetHeights({length});
        const double diameter = settings.SingleSleevesDiameter;
        guiding->SetRadii({diameter / 2.0, diameter / 2.0});
        guiding->SetWallRadius(diameter / 2.0 + SleeveWall);
        GuidingHeightAboveImplantChanged(static_cast<int>(std::lround(settings.SleevesHeightAboveImplant * 10.0f)), false);
        if (Implants::GuidingLayer* placed = GetCurrentGuidingLayer())
            UpdateGuidingProperties(*placed);
    } else {
        // The sleeve grows upwards: its height above the implant stays.
        guiding->SetOffset(guiding->GetOffset() - (length - guiding->GetHeights().front()));
        guiding->SetSegmentHeight(0, length);
        SetValueIcon(*m_GuidingLengthButton, CreateValueIcon(QStringLiteral("toolbar/length2_bg.png"), OneDecimal(length)));
        m_ToolBar->update();
        GuidingEdited(*guiding);
    }
    settings.SleevesCylinderHeight = static_cast<float>(length);
    settings.Save();
}

void ImplantPropertiesToolbar::GuidingRotationChanged(int newAngle, bool addToHistory)
{
    Implants::GuidingLayer* guiding = GetCurrentGuidingLayer();
    if (!guiding || guiding->GetHeights().empty())
        return;
    if (addToHistory) {
        RecordCurrentImplant();
        guiding = GetCurrentGuidingLayer();
    }
    guiding->SetRotation(newAngle);
    SetValueIcon(*m_GuidingRotationButton, CreateValueIcon(QStringLiteral("toolbar/rotation_bg.png"), Degrees(newAngle)));
    m_Study->UpdateGeometry();
}

void ImplantPropertiesToolbar::GuidingHeightAboveImplantChanged(int newHeight, bool addToHistory)
{
    Implants::GuidingLayer* guiding = GetCurrentGuidingLayer();
    if (!guiding || !CurrentImplant()->GetDefinition()->GetLayer(BodyLayerKey))
        return;
    if (addToHistory) {
        RecordCurrentImplant();
        guiding = GetCurrentGuidingLayer();
    }
    const float height = static_cast<float>(newHeight * 0.1f);
    const double length = guiding->GetHeights().empty() ? 0.0 : guiding->GetHeights().front();
    guiding->SetOffset(CurrentImplant()->GetDefinition()->GetLayer(BodyLayerKey)->GetOffset() - height - length);
    SetValueIcon(*m_HeightButton, CreateValueIcon(QStringLiteral("toolbar/distance_bg.png"), OneDecimal(height)));
    GuidingEdited(*guiding);
    ApplicationSettings::Settings& settings = ApplicationSettings::Settings::Instance();
    settings.SleevesHeightAboveImplant = height;
    settings.Save();
}

} // namespace Tovo::Components
