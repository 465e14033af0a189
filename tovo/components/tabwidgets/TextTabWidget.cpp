#include "tovo/components/tabwidgets/TextTabWidget.h"

#include "tovo/components/SpinBox.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/geometry/GeometryParameters.h"
#include "tovo/geometry/Text3D.h"
#include "tovo/geometry/Text3DParameters.h"
#include "tovo/history/CommandsSet.h"
#include "tovo/history/geometry/HistoryCommand3DText.h"
#include "tovo/studies/Study.h"
#include "tovo/utils/Progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Tovo::Components {

namespace {

/// The scene's pick mode while a click puts the text on a mesh.
constexpr int TextPickMode = 37;
/// The size box counts font points by five, the thickness box depth units by ten.
constexpr int PointsPerSizeStep = 5;
constexpr float DepthPerThicknessStep = 10.0f;

} // namespace

TextTabWidget::TextTabWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : TabVisibility(title, parent, flags), m_Progress(dynamic_cast<Utils::Progress*>(parent))
{
    setObjectName("3D Text");
    setMinimumSize(150, 100);
    CreateContentsNowOrOnFirstUse();
}

void TextTabWidget::CreateContents()
{
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(5, 5, 5, 5);

    auto* textRow = new QHBoxLayout;
    m_Text = new QLineEdit(contents);
    m_Text->setObjectName("text");
    textRow->addWidget(new QLabel(tr("Text:"), contents));
    textRow->addWidget(m_Text);

    m_FontGroup = new QGroupBox(tr("Font"), contents);
    auto* form = new QFormLayout(m_FontGroup);
    m_Font = new QFontComboBox(m_FontGroup);
    m_Font->setObjectName("font");
    m_Size = new SpinBox(m_FontGroup);
    m_Size->setObjectName("size");
    m_Thickness = new SpinBox(m_FontGroup);
    m_Thickness->setObjectName("thickness");
    form->addRow(m_Font);
    form->addRow(tr("Size:"), m_Size);
    form->addRow(tr("Thickness:"), m_Thickness);

    auto* modeRow = new QHBoxLayout;
    m_Mode = new QComboBox(contents);
    m_Mode->setObjectName("mode");
    m_Mode->addItem(tr("Fit to surface"));
    m_Mode->addItem(tr("Flat"));
    m_Emboss = new QCheckBox(tr("Emboss"), contents);
    m_Emboss->setObjectName("emboss");
    modeRow->addWidget(new QLabel(tr("Mode:"), contents));
    modeRow->addWidget(m_Mode, 1);
    modeRow->addWidget(m_Emboss);

    m_Place = new QPushButton(tr("Place"), contents);
    m_Place->setObjectName("place");
    m_Attach = new QPushButton(tr("Attach"), contents);
    m_Attach->setObjectName("attach");

    layout->addLayout(textRow);
    layout->addWidget(m_FontGroup);
    layout->addLayout(modeRow);
    layout->addWidget(m_Place);
    layout->addWidget(m_Attach);
    layout->addStretch();
    setWidget(contents);

    connect(m_Place, &QPushButton::clicked, this, &TextTabWidget::PlaceButtonClicked);
    connect(m_Attach, &QPushButton::clicked, this, &TextTabWidget::InflateButtonClicked);
    connect(m_Text, &QLineEdit::editingFinished, this, &TextTabWidget::TextChanged);
    connect(m_Font, &QFontComboBox::currentFontChanged, this, &TextTabWidget::FontChanged);
    connect(m_Size, qOverload<int, bool>(&SpinBox::valueChanged), this, &TextTabWidget::SizeChanged);
    connect(m_Thickness, qOverload<int, bool>(&SpinBox::valueChanged), this, &TextTabWidget::ThicknessChanged);
    connect(m_Mode, qOverload<int>(&QComboBox::currentIndexChanged), this, &TextTabWidget::ModeChanged);
    connect(m_Emboss, &QCheckBox::clicked, this, &TextTabWidget::EmbossClicked);
    SetStudy(nullptr);
}

TextTabWidget::~TextTabWidget()
{
    // The line edit, deleted after this object's own members, would report its last editing
    // into a half-destroyed tab; a tab never opened has no contents.
    if (m_Text)
        disconnect(m_Text, nullptr, this, nullptr);
}

void TextTabWidget::SetStudy(Studies::Study* study)
{
    m_Study = study;
    for (QWidget* control : {static_cast<QWidget*>(m_Text), static_cast<QWidget*>(m_FontGroup),
                             static_cast<QWidget*>(m_Mode), static_cast<QWidget*>(m_Emboss)})
        control->setEnabled(study != nullptr);
    Geometry::Geometry* scene = study ? study->GetActiveGeometry() : nullptr;
    if (!scene) {
        m_Place->setEnabled(false);
        m_Attach->setEnabled(false);
        return;
    }
    SetControls(*scene->GetText3D().GetParameters());
    const bool placing = scene->GetParameters().pickMode == TextPickMode;
    m_Place->setEnabled(!placing);
    m_Attach->setEnabled(placing);
}

void TextTabWidget::SetControls(const Geometry::Text3DParameters& block)
{
    const QSignalBlocker text(m_Text);
    const QSignalBlocker font(m_Font);
    const QSignalBlocker size(m_Size);
    const QSignalBlocker thickness(m_Thickness);
    const QSignalBlocker mode(m_Mode);
    m_Text->setText(block.text);
    m_Font->setCurrentFont(block.font);
    m_Size->setValue(static_cast<int>(block.font.pointSizeF() / PointsPerSizeStep));
    m_Thickness->setValue(static_cast<int>(block.depth / DepthPerThicknessStep));
    if (block.mode == 0 || block.mode == 1)
        m_Mode->setCurrentIndex(block.mode);
}

Geometry::Text3DParameters* TextTabWidget::GetParameters() const
{
    auto* block = new Geometry::Text3DParameters;
    block->font = m_Font->currentFont();
    block->font.setPointSize(m_Size->value() * PointsPerSizeStep);
    block->depth = static_cast<float>(m_Thickness->value()) * DepthPerThicknessStep;
    block->emboss = m_Emboss->isChecked();
    block->mode = m_Mode->currentIndex() == 1 ? 1 : 0;
    block->text = m_Text->text();
    if (Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr)
        block->targetObject = scene->GetText3D().GetParameters()->targetObject;
    return block;
}

void TextTabWidget::UpdateParameters(bool addToHistory)
{
    History::CommandsSet set(true);
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    Geometry::Text3DParameters* old = scene->GetText3D().SetParameters(GetParameters());
    set.NotifyVolumeAndSceneChanged();
    set.NotifyStudyChanged();
    if (addToHistory)
        set.AddCommand(new History::Geometry::HistoryCommand3DText(&set, scene, old));
    else
        delete old;
}

void TextTabWidget::TextChanged()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (scene && m_Text->text() != scene->GetText3D().GetParameters()->text)
        UpdateParameters(true);
}

void TextTabWidget::FontChanged(const QFont&)
{
    UpdateParameters(true);
}

void TextTabWidget::SizeChanged(int, bool addToHistory)
{
    UpdateParameters(addToHistory);
}

void TextTabWidget::ThicknessChanged(int, bool addToHistory)
{
    UpdateParameters(addToHistory);
}

void TextTabWidget::ModeChanged(int)
{
    UpdateParameters(true);
}

void TextTabWidget::EmbossClicked()
{
    UpdateParameters(true);
}

void TextTabWidget::PlaceButtonClicked()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene || m_Text->text().isEmpty())
        return;
    History::CommandsSet set(true);
    Geometry::Text3D& text = scene->GetText3D();
    text.SetVisible(false);
    set.AddCommand(new History::Geometry::HistoryCommand3DText(&set, scene, text.SetParameters(GetParameters())));
    if (scene->GetParameters().pickMode != TextPickMode)
        scene->SetPickingMode(TextPickMode, &set);
}

void TextTabWidget::InflateButtonClicked()
{
    Geometry::Geometry* scene = m_Study ? m_Study->GetActiveGeometry() : nullptr;
    if (!scene)
        return;
    // Only a text a click has put on a mesh is joined to that mesh.
    Geometry::Text3D& text = scene->GetText3D();
    const bool placed = text.GetMesh() && text.GetMesh()->IsVisible() &&
                        scene->GetGeometryObject(text.GetParameters()->targetObject);
    bool attached = false;
    {
        History::CommandsSet set(true);
        attached = placed && text.AttachToObject(m_Progress);
        if (attached)
            scene->SetPickingMode(0, &set);
    }
    if (attached)
        return;
    QMessageBox::information(this, tr("Can't attach text"),
                             tr("Could not find proper area under the whole text to attach it."), QMessageBox::Ok);
}

} // namespace Tovo::Components
