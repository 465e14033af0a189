#pragma once
// This edition's generators of the main window's actions, tool bars and dock tabs.
#include "tovo/applicationsettings/MainActionsGenerator.h"
#include "tovo/applicationsettings/ToolBarGenerator.h"
#include "tovo/applicationsettings/WindowGenerator.h"

/// The main actions of this edition: the base families, CD/ISO containers (unless the program
/// runs from one) and the DICOM report.
class MainActionsGeneratorImpl : public Tovo::ApplicationSettings::MainActionsGenerator
{
public:
    explicit MainActionsGeneratorImpl(QObject* receiver);

protected:
    void CreateIsoActions() override;
    void CreatePrintActions() override;
};

/// The tool bars of this edition: the base ones.
class ToolBarGeneratorImpl : public Tovo::ApplicationSettings::ToolBarGenerator
{
public:
    using ToolBarGenerator::ToolBarGenerator;
};

/// The dock tabs of this edition: the base ones.
class WindowGeneratorImpl : public Tovo::ApplicationSettings::WindowGenerator
{
public:
    using WindowGenerator::WindowGenerator;
};
