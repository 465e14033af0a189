/*
 * Adds this edition's container and report entries to the main window's actions, by overriding
 * creation steps of the base generator.
 */
#include "EditionGenerators.h"

#include "tovo/applicationsettings/Settings.h"

#include <QCoreApplication>

MainActionsGeneratorImpl::MainActionsGeneratorImpl(QObject* receiver) : MainActionsGenerator(receiver)
{
    // Called here because virtual calls made during the base constructor would not reach this
    // class's overrides.
    Generate();
}

void MainActionsGeneratorImpl::CreateIsoActions()
{
    if (!Tovo::ApplicationSettings::Settings::IsCdIsoEnabled() ||
        IsStartedFromContainer(QCoreApplication::applicationDirPath()))
        return;
    // The translation context is the base class's name, so translations must be filed under that,
    // not under this class.
    AddAction("Create ISO file", QCoreApplication::translate("MainActionsGenerator", "Create ISO file"),
              SLOT(CreateCompressedCDContainerActionTriggered()));
    AddAction("Create CD", QCoreApplication::translate("MainActionsGenerator", "Create CD"),
              SLOT(CreateUncompressedCDContainerActionTriggered()));
}

void MainActionsGeneratorImpl::CreatePrintActions()
{
    MainActionsGenerator::CreatePrintActions();
    AddAction("Print DICOM report", QCoreApplication::translate("MainActionsGenerator", "Print DICOM report"),
              SLOT(PrintDicomReportActionTriggered()));
}
