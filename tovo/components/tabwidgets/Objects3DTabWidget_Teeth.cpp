// The Objects 3D tab's tooth commands: stock (phantom) teeth imported into the scene, and a
// mesh given the name and object id of a tooth.
#include "tovo/components/tabwidgets/Objects3DTabWidget.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/importers/ImportParameters.h"
#include "tovo/studies/Study.h"

#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

#include <numeric>

namespace Tovo::Components {

namespace {

/// The 32 teeth in table order (11-18, 21-28, 31-38, 41-48): FDI number and object code (lower
/// teeth 256 + their number).
constexpr int ToothCount = 32;
int ToothNumber(int index) { return (index / 8 + 1) * 10 + index % 8 + 1; }
int ToothCode(int index) { return index < 16 ? ToothNumber(index) : 256 + ToothNumber(index); }
QString ToothText(int index) { return QStringLiteral("Tooth %1").arg(ToothNumber(index)); }
/// Object ids of an imported tooth start at its code times this.
constexpr int ToothIdStep = 256;

} // namespace

void Objects3DTabWidget::ResetAssignToothDialog()
{
    m_FreeToothIndices.resize(ToothCount);
    std::iota(m_FreeToothIndices.begin(), m_FreeToothIndices.end(), 0);
}

void Objects3DTabWidget::AddPhantomTeeth()
{
    Geometry::Geometry* scene = Scene();
    if (!scene)
        return;
    QMap<QString, int> codes;
    for (int index = 0; index < ToothCount; ++index)
        codes.insert(tr(ToothText(index).toUtf8().constData()), ToothCode(index));
    const QString title = tr("Choose phantom teeth");
    bool chosen = false;
    const QString text = QInputDialog::getItem(this, title, title, codes.keys(), 0, true, &chosen);
    // Cancel answers the preselected tooth; a typed text that names no tooth finds no file.
    const int code = codes.value(text, 0);
    Geometry::Importers::ImportParameters settings;
    settings.centre = false;
    m_Study->SetModelToImport(L":/resources/phantomCentered/" + std::to_wstring(code) + L".stl", settings,
                              std::wstring(), nullptr);
    int id = code * ToothIdStep;
    while (scene->GetGeometryObject(id))
        ++id;
    m_Study->SetImportedObjectCode(id);
    m_Study->Load(nullptr);
    m_Study->NotifyControls();
    m_Study->UpdateDrawing();
    Update(m_Study);
}

void Objects3DTabWidget::AsignObjectAsToothActionTriggered()
{
    Geometry::GeometryObject* object = CurrentObject();
    if (!object)
        return;
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* teeth = new QComboBox(&dialog);
    for (int index : m_FreeToothIndices)
        teeth->addItem(QIcon(), tr(ToothText(index).toUtf8().constData()));
    auto* apply = new QPushButton(tr("Apply"), &dialog);
    auto* cancel = new QPushButton(tr("Cancel"), &dialog);
    connect(apply, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    layout->addWidget(teeth);
    layout->addWidget(apply);
    layout->addWidget(cancel);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int chosen = teeth->currentIndex();
    if (chosen < 0 || chosen >= static_cast<int>(m_FreeToothIndices.size()))
        return;
    const int index = m_FreeToothIndices[chosen];
    // Two objects under one id would hide one of them from every look-up by id.
    const Geometry::GeometryObject* holder = Scene()->GetGeometryObject(ToothCode(index));
    if (holder && holder != object)
        return;
    object->SetNameAndId(ToothText(index).toStdWString(), ToothCode(index));
    m_FreeToothIndices.erase(m_FreeToothIndices.begin() + chosen);
    m_Study->NotifyControls();
}

} // namespace Tovo::Components
