#pragma once
// The main window's actions: every menu and tool-bar command, made once under its English key
// and connected to the main window's slot of the same meaning.
#include "tovo/applicationsettings/ActionsGenerator.h"

#include <QString>

namespace Tovo::ApplicationSettings {

class MainActionsGenerator : public ActionsGenerator
{
public:
    /// The receiver gets every triggered() connection; the edition subclass calls Generate.
    explicit MainActionsGenerator(QObject* receiver);

    /// Runs the 25 families in order, each through the virtual table.
    virtual void Generate();

    /// True when the program folder lies in a study container the program wrote: its parent
    /// holds "dicoms", "study", "software" and "autorun.inf".
    static bool IsStartedFromContainer(const QString& programFolder);

protected:
    virtual void CreateImportActions();
    virtual void CreateStudySaveActions();
    virtual void CreateJawImportActions();
    virtual void CreateModelImportActions();
    virtual void CreateIsoActions();
    virtual void CreateExportActions();
    virtual void CreateUploadActions();
    virtual void CreateOpenStudyActions();
    virtual void CreateHistoryActions();
    virtual void CreateShowActions();
    virtual void CreateViewLayoutActions();
    virtual void CreateViewOperationActions();
    virtual void CreateObjectOperationActions();
    virtual void CreateViewDirectionActions();
    virtual void CreateDicomSwapActions();
    virtual void CreateSkinActions();
    virtual void CreateModelFileActions();
    virtual void CreateDisplayActions();
    virtual void CreatePlaneActions();
    virtual void CreatePrintActions();
    virtual void CreateCephalometryActions();
    /// Family 22 creates nothing in this edition.
    virtual void CreateReservedActions();
    virtual void CreateMoveActions();
    virtual void CreateApplicationActions();
    virtual void CreateAccountActions();
};

} // namespace Tovo::ApplicationSettings
