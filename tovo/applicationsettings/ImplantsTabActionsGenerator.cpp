/*
 * Files three scan body commands without icons, each made, filed and connected by one AddAction
 * call. The owner needs slots with these exact names and no parameters, as they are looked up by
 * string when the actions are made.
 */
#include "tovo/applicationsettings/ImplantsTabActionsGenerator.h"

#include <QCoreApplication>

namespace Tovo::ApplicationSettings {

ImplantsTabActionsGenerator::ImplantsTabActionsGenerator(QObject* owner) : ActionsGenerator(owner) {}

void ImplantsTabActionsGenerator::Generate()
{
    CreateActions();
}

void ImplantsTabActionsGenerator::CreateActions()
{
    AddAction("Import scan bodies", QCoreApplication::translate("ImplantsTabActionsGenerator", "Import scan bodies"), SLOT(ImportScanBodies()));
    AddAction("Add scan body", QCoreApplication::translate("ImplantsTabActionsGenerator", "Add scan body"), SLOT(AddScanBody()));
    AddAction("Remove scan body", QCoreApplication::translate("ImplantsTabActionsGenerator", "Remove scan body"), SLOT(RemoveScanBody()));
}

} // namespace Tovo::ApplicationSettings
