// The cephalometry definition editor's definition files: an existing definition read for editing,
// and the working definition written where the user chooses.
#include "tovo/components/CephalometryWizard.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryDefinitionFile.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/utils/Files.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

namespace Tovo::Components {

bool CephalometryWizard::LoadDefinition(const std::wstring& path)
{
    if (m_Definition->Load(path) == Cephalometry::DefinitionStatus::Unopened)
        return false;
    QString name = QString::fromStdWString(Utils::GetFileName(path));
    name.chop(4); // ".xml"
    m_Name->setText(name);
    m_PointList->clear();
    for (int i = 0; i < m_Definition->GetPointCount(); ++i) {
        const Cephalometry::CephalometryPoint& point = *m_Definition->GetPoint(i);
        m_PointList->addItem(QString::fromStdWString(point.name) + QStringLiteral(" [ ") +
                             QString::fromStdWString(point.sign) + QStringLiteral(" ]"));
    }
    m_LineList->clear();
    for (int i = 0; i < m_Definition->GetLineCount(); ++i)
        m_LineList->addItem(LineItemText(i));
    m_FunctionList->clear();
    for (int i = 0; i < m_Definition->GetFunctionCount(); ++i)
        m_FunctionList->addItem(FunctionItemText(i));
    m_NextPointId = m_Definition->GetPointCount();
    return true;
}

bool CephalometryWizard::WriteDefinition()
{
    const QDir folder(QString::fromStdWString(ApplicationSettings::Settings::Instance().GetCephalometryFolder()));
    QFileDialog dialog(this, tr("Save cephalometry XML as"), folder.filePath(m_Name->text()), tr("XML files (*.xml)"));
    dialog.setObjectName("saveCephalometryDefinition");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The tab lists the definitions by their ".xml".
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    // The edits are in the wizard's hands only: a file that cannot be written is reported and
    // another one can be chosen.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        if (Cephalometry::WriteDefinitionFile(*m_Definition, m_Name->text(), dialog.selectedFiles().constFirst()))
            return true;
        QMessageBox::critical(this, tr("File error"), tr("Can not save cephalometry file"), QMessageBox::Ok);
    }
    return false;
}

} // namespace Tovo::Components
