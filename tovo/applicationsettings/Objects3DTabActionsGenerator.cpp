#include "tovo/applicationsettings/Objects3DTabActionsGenerator.h"

#include <QCoreApplication>

namespace Tovo::ApplicationSettings {

Objects3DTabActionsGenerator::Objects3DTabActionsGenerator(QObject* owner) : ActionsGenerator(owner) {}

void Objects3DTabActionsGenerator::Generate()
{
    CreateActions();
}

void Objects3DTabActionsGenerator::CreateActions()
{
    AddAction("Change object name", QCoreApplication::translate("Objects3DTabActionsGenerator", "Change object name"), SLOT(ChangeObjectNameActionTriggered()));
    AddAction("Change object color", QCoreApplication::translate("Objects3DTabActionsGenerator", "Change object color"), SLOT(ChangeObjectColorActionTriggered()));
    AddAction("Remove object", QCoreApplication::translate("Objects3DTabActionsGenerator", "Remove object"), SLOT(RemoveObjectActionTriggered()));
    AddAction("Duplicate object", QCoreApplication::translate("Objects3DTabActionsGenerator", "Duplicate object"), SLOT(DuplicateObjectActionTriggered()));
    AddAction("Reverse object", QCoreApplication::translate("Objects3DTabActionsGenerator", "Reverse object"), SLOT(ReverseObjectActionTriggered()));
    AddAction("Change group name", QCoreApplication::translate("Objects3DTabActionsGenerator", "Change group name"), SLOT(ChangeGroupNameActionTriggered()));
    AddAction("Change group color", QCoreApplication::translate("Objects3DTabActionsGenerator", "Change group color"), SLOT(ChangeGroupColorActionTriggered()));
    AddAction("Remove group (ungroup objects)", QCoreApplication::translate("Objects3DTabActionsGenerator", "Remove group (ungroup objects)"), SLOT(RemoveGroupActionTriggered()));
    AddAction("Duplicate group", QCoreApplication::translate("Objects3DTabActionsGenerator", "Duplicate group"), SLOT(DuplicateGroupActionTriggered()));
    AddAction("Reverse group", QCoreApplication::translate("Objects3DTabActionsGenerator", "Reverse group"), SLOT(ReverseGroupActionTriggered()));
    AddAction("Export object", QCoreApplication::translate("Objects3DTabActionsGenerator", "Export object"), SLOT(ExportActionTriggered()));
    AddAction("Upload object", QCoreApplication::translate("Objects3DTabActionsGenerator", "Upload object"), SLOT(UploadActionTriggered()));
    AddAction("Upload object with scan bodies", QCoreApplication::translate("Objects3DTabActionsGenerator", "Upload object with scan bodies"), SLOT(UploadWithScanBodiesActionTriggered()));
    AddAction("Add inserts to object", QCoreApplication::translate("Objects3DTabActionsGenerator", "Add inserts to object"), SLOT(AddInsertsToObjectTriggered()));
    AddAction("Add abutments to object", QCoreApplication::translate("Objects3DTabActionsGenerator", "Add abutments to object"), SLOT(AddAbutmentsToObjectTriggered()));
    AddAction("Cut holes by implants", QCoreApplication::translate("Objects3DTabActionsGenerator", "Cut holes by implants"), SLOT(CutObjectByImplantsTriggered()));
    AddAction("Cut holes by inserts", QCoreApplication::translate("Objects3DTabActionsGenerator", "Cut holes by inserts"), SLOT(CutObjectByInsertsTriggered()));
    AddAction("Show all", QCoreApplication::translate("Objects3DTabActionsGenerator", "Show all"), SLOT(ShowAllActionTriggered()));
    AddAction("Hide all", QCoreApplication::translate("Objects3DTabActionsGenerator", "Hide all"), SLOT(HideAllActionTriggered()));
    AddAction("Create nerve", QCoreApplication::translate("Objects3DTabActionsGenerator", "Create nerve"), L"toolbar/createnerve.png", SLOT(CreateNerveObjectActionTriggered()));
    AddAction("Properties", QCoreApplication::translate("Objects3DTabActionsGenerator", "Properties"), SLOT(ShowObjectPropertiesActionTriggered()));
    AddAction("Pick points for closing", QCoreApplication::translate("Objects3DTabActionsGenerator", "Pick points for closing"), SLOT(PickIntraoralPointsActionTriggered()));
    AddAction("Create closed model from scan", QCoreApplication::translate("Objects3DTabActionsGenerator", "Create closed model from scan"), SLOT(CreateIntraoralActionTriggered()));
    AddAction("Inverse points", QCoreApplication::translate("Objects3DTabActionsGenerator", "Inverse points"), SLOT(InverseIntraoralPointsActionTriggered()));
}

} // namespace Tovo::ApplicationSettings
