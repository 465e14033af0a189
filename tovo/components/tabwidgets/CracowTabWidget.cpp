#include "tovo/components/tabwidgets/CracowTabWidget.h"

#include "tovo/arches/ArchMandible.h"
#include "tovo/arches/ArchMaxilla.h"
#include "tovo/components/MeasurementEdit.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/measurements/CracowDistance.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/studies/Study.h"

#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <optional>

namespace Tovo::Components {

namespace {

/// R1 to R8: the upper midline direction, the upper canine and molar widths, the lower midline
/// direction, the lower canine and molar widths, the lower and the upper incisal reference points.
constexpr int FieldKinds[CracowTabWidget::FieldCount] = {120, 49, 48, 108, 50, 51, 127, 126};

const char* const FieldCaptions[CracowTabWidget::FieldCount] = {
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Upper midline direction"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Upper canine width"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Upper molar width"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Lower midline direction"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Lower canine width"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Lower molar width"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Lower incisal point"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Upper incisal point")};

const char* const ValueCaptions[CracowTabWidget::ValueCount] = {
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Upper arch length"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Upper canine width"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Upper molar width"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Lower arch length"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Lower canine width"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Lower molar width"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Upper arch depth"),
    QT_TRANSLATE_NOOP("Tovo::Components::CracowTabWidget", "Lower arch depth")};

/// The points and value a field's measurement gives: zeros when it is missing or incomplete.
struct FieldReading {
    Math::Point first;
    Math::Point second;
    float value = 0.0f;
};

/// The usable length of an arch: its curve less what is clipped at both ends; 0 without one.
float ArchLength(const Arches::Arch* arch)
{
    if (!arch)
        return 0.0f;
    const Arches::ArchParameters& p = arch->GetParameters();
    return arch->GetCurveLength() - p.beginClipping - p.endClipping;
}

/// The distance from origin along direction to line; NaN (shown "undefined") when they never meet.
float Depth(const FieldReading& direction, const FieldReading& origin, const FieldReading& line)
{
    const std::optional<float> distance =
        Measurements::CracowDistance::Along(origin.first, direction.first, direction.second, line.first, line.second);
    return distance ? *distance : std::numeric_limits<float>::quiet_NaN();
}

} // namespace

CracowTabWidget::CracowTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags)
{
    setObjectName(QStringLiteral("CracowTabWidget"));
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(ContentsMargins());
    layout->setSpacing(ContentsSpacing());

    auto* measurements = new QGroupBox(tr("Measurements"), contents);
    auto* form = new QFormLayout(measurements);
    for (int i = 0; i < FieldCount; ++i) {
        m_Fields[i] = new MeasurementEdit(tr(FieldCaptions[i]), FieldKinds[i], measurements);
        m_Fields[i]->setObjectName(QStringLiteral("cracowField%1").arg(i + 1));
        m_Fields[i]->setReadOnly(true);
        form->addRow(QStringLiteral("R%1 %2").arg(i + 1).arg(m_Fields[i]->GetCaption()), m_Fields[i]);
        connect(m_Fields[i], &MeasurementEdit::FocusIn, this, &CracowTabWidget::MeasurementFocusInSlot);
        connect(m_Fields[i], &MeasurementEdit::FocusOut, this, &CracowTabWidget::MeasurementFocusOutSlot);
    }
    layout->addWidget(measurements);

    auto* copy = new QPushButton(tr("Copy measurements"), contents);
    copy->setObjectName(QStringLiteral("copyMeasurements"));
    connect(copy, &QPushButton::clicked, this, &CracowTabWidget::CopyMeasurementsButtonClicked);
    layout->addWidget(copy);

    auto* values = new QGroupBox(tr("Cracow values"), contents);
    auto* valueForm = new QFormLayout(values);
    for (int i = 0; i < ValueCount; ++i) {
        m_Values[i] = new QLabel(values);
        m_Values[i]->setObjectName(QStringLiteral("cracowValue%1").arg(i + 1));
        valueForm->addRow(tr(ValueCaptions[i]), m_Values[i]);
    }
    layout->addWidget(values);

    auto* phantoms = new QGroupBox(tr("Phantom teeth"), contents);
    auto* phantomLayout = new QHBoxLayout(phantoms);
    m_Phantoms = new QComboBox(phantoms);
    m_Phantoms->setObjectName(QStringLiteral("phantomList"));
    m_Phantoms->addItem(tr("Choose a tooth..."));
    for (int quadrant = 1; quadrant <= 4; ++quadrant)
        for (int position = 1; position <= 8; ++position) {
            const int fdi = quadrant * 10 + position;
            m_Phantoms->addItem(tr("Tooth %1").arg(fdi), fdi);
        }
    m_AddPhantom = new QPushButton(tr("Add"), phantoms);
    m_AddPhantom->setObjectName(QStringLiteral("addPhantom"));
    m_AddPhantom->setEnabled(false);
    phantomLayout->addWidget(m_Phantoms, 1);
    phantomLayout->addWidget(m_AddPhantom);
    connect(m_Phantoms, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CracowTabWidget::PhantomCurrentIndexChanged);
    connect(m_AddPhantom, &QPushButton::clicked, this, &CracowTabWidget::AddPhantomToothButtonClicked);
    layout->addWidget(phantoms);
    layout->addStretch(1);
    setWidget(contents);
    ShowValues(nullptr);
}

CracowTabWidget::~CracowTabWidget()
{
    for (MeasurementEdit* field : m_Fields)
        disconnect(field, nullptr, this, nullptr);
}

int CracowTabWidget::FieldKind(int index)
{
    return FieldKinds[index];
}

QString CracowTabWidget::FormatValue(float value)
{
    return std::isfinite(value) ? QLocale::system().toString(double(value), 'f', 1) : tr("undefined");
}

Geometry::Geometry* CracowTabWidget::ActiveScene() const
{
    return m_Study ? m_Study->GetActiveGeometry() : nullptr;
}

void CracowTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    Geometry::Geometry* scene = ActiveScene();
    if (scene)
        ShowMeasurements(*scene);
    ShowValues(scene);
}

void CracowTabWidget::ShowMeasurements(Geometry::Geometry& scene)
{
    m_Blocking = true;
    for (MeasurementEdit* field : m_Fields) {
        const Measurements::Measurement* measurement = scene.GetToothMeasurement(field->GetKind());
        if (measurement && measurement->IsComplete())
            field->setText(QLocale::system().toString(double(measurement->GetValue()), 'f', 1));
    }
    m_Blocking = false;
}

void CracowTabWidget::ShowValues(const Geometry::Geometry* scene)
{
    for (int i = 0; i < ValueCount; ++i)
        m_Values[i]->setText(scene ? FormatValue(scene->GetParameters().beforeSetupLengths[i]) : QString());
}

void CracowTabWidget::MeasurementFocusInSlot(MeasurementEdit* field)
{
    if (m_Blocking || !field)
        return;
    if (Geometry::Geometry* scene = ActiveScene())
        scene->StartToothMeasurement(field->GetKind(), nullptr);
}

void CracowTabWidget::MeasurementFocusOutSlot(MeasurementEdit*) {}

void CracowTabWidget::PhantomCurrentIndexChanged(int index)
{
    m_AddPhantom->setEnabled(index > 0);
}

void CracowTabWidget::AddPhantomToothButtonClicked()
{
    Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    const int tooth = m_Phantoms->currentData(Qt::UserRole).toInt();
    const QString path = QStringLiteral(":/resources/phantom/%1.stl").arg(tooth);
    qDebug().noquote() << "Laduje zeba:" << path;
    m_Study->SetModelToImport(path.toStdWString(), Geometry::Importers::ImportParameters(), std::wstring(), nullptr);
    // The scene gives a second phantom of the same tooth the next free code.
    m_Study->SetImportedObjectCode(tooth * 256);
    m_Study->Load(nullptr);
    m_Phantoms->setCurrentIndex(0);
    m_Study->NotifyControls();
    m_Study->UpdateDrawing();
}

void CracowTabWidget::CopyMeasurementsButtonClicked()
{
    Geometry::Geometry* scene = ActiveScene();
    if (!scene)
        return;
    std::array<FieldReading, FieldCount> r{};
    for (int i = 0; i < FieldCount; ++i) {
        const Measurements::Measurement* measurement = scene->GetToothMeasurement(m_Fields[i]->GetKind());
        if (!measurement || !measurement->IsComplete())
            continue;
        measurement->GetWorldPoint(0, r[i].first);
        measurement->GetWorldPoint(1, r[i].second);
        r[i].value = measurement->GetValue();
    }
    ShowMeasurements(*scene);
    // R1 gives the upper direction from R8 to R3's line, R4 the lower from R7 to R6's line.
    std::array<float, ValueCount>& values = scene->GetParameters().beforeSetupLengths;
    values = {ArchLength(scene->GetMaxillaArch()),  r[1].value, r[2].value, ArchLength(scene->GetMandibleArch()),
              r[4].value, r[5].value, Depth(r[0], r[7], r[2]), Depth(r[3], r[6], r[5])};
    ShowValues(scene);
    m_Study->NotifyControls();
}

} // namespace Tovo::Components
