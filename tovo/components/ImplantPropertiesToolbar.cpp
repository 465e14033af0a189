#include "tovo/components/ImplantPropertiesToolbar.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/ImplantsLibraryDialog.h"
#include "tovo/geometry/Geometry.h"
#include "tovo/implants/Implant.h"
#include "tovo/implants/ImplantLayer.h"
#include "tovo/implants/ImplantSettings.h"
#include "tovo/implants/ImplantsLibrary.h"
#include "tovo/studies/Study.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>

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

void ImplantPropertiesToolbar::AddImplantControls(QToolBar* toolBar)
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
    SetStudy(m_Study);
}

void ImplantPropertiesToolbar::SetStudy(Studies::Study* study)
{
    m_Study = study;
    if (!m_BrandButton)
        return;
    if (const Implants::Implant* implant = CurrentImplant())
        UpdateProperties(*implant);
    else if (!study || study->GetActiveGeometry())
        ClearProperties();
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
    for (QAbstractButton* button : {m_BrandButton, m_TypeButton, m_DiameterButton, m_LengthButton})
        button->setEnabled(true);
    const Implants::ImplantSettings* definition = implant.GetDefinition();
    m_BrandButton->setText(definition ? QString::fromStdWString(definition->GetProducer()) : QStringLiteral("-"));
    m_TypeButton->setText(definition ? QString::fromStdWString(definition->GetLine()) : QStringLiteral("-"));
    SetValueIcon(*m_DiameterButton,
                 CreateValueIcon(QStringLiteral("toolbar/diameter_bg.png"), OneDecimal(2.0 * implant.GetFirstRadius())));
    SetValueIcon(*m_LengthButton, CreateLengthIcon(OneDecimal(implant.GetImplantHeight(false))));
    m_ToolBar->update();
}

void ImplantPropertiesToolbar::ClearProperties()
{
    for (QAbstractButton* button : {m_BrandButton, m_TypeButton, m_DiameterButton, m_LengthButton})
        button->setEnabled(false);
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

} // namespace Tovo::Components
