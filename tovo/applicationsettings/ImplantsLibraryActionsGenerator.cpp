/*
 * Files five plain commands with icons through the base class's AddAction, each under an English
 * key equal to its untranslated text. Only the text passes through translate, so a lookup with
 * GetAction works the same in every language.
 */
#include "tovo/applicationsettings/ImplantsLibraryActionsGenerator.h"

#include <QCoreApplication>

namespace Tovo::ApplicationSettings {

ImplantsLibraryActionsGenerator::ImplantsLibraryActionsGenerator(QObject* owner) : ActionsGenerator(owner) {}

void ImplantsLibraryActionsGenerator::Generate()
{
    // The call is virtual, so an override in a derived class runs here. On a generator that
    // already has its actions, it makes a second set that takes over the keys.
    CreateActions();
}

void ImplantsLibraryActionsGenerator::CreateActions()
{
    AddAction("Create new implant", QCoreApplication::translate("ImplantsLibraryActionsGenerator", "Create new implant"), L"toolbar/implantcreate.png", SLOT(CreateNewImplantActionTriggered()));
    AddAction("Edit implant", QCoreApplication::translate("ImplantsLibraryActionsGenerator", "Edit implant"), L"toolbar/implantedit.png", SLOT(EditImplantActionTriggered()));
    AddAction("Remove implant", QCoreApplication::translate("ImplantsLibraryActionsGenerator", "Remove implant"), L"toolbar/implantremove.png", SLOT(RemoveImplantActionTriggered()));
    AddAction("Import library", QCoreApplication::translate("ImplantsLibraryActionsGenerator", "Import library"), L"toolbar/open.png", SLOT(ImportLibraryActionTriggered()));
    AddAction("Export library", QCoreApplication::translate("ImplantsLibraryActionsGenerator", "Export library"), L"toolbar/save.png", SLOT(ExportLibraryActionTriggered()));
}

} // namespace Tovo::ApplicationSettings
