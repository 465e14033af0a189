#pragma once
// The command actions of the implants library dialog, made on it and connected to its slots.
#include "tovo/applicationsettings/ActionsGenerator.h"

namespace Tovo::ApplicationSettings {

class ImplantsLibraryActionsGenerator : public ActionsGenerator
{
public:
    explicit ImplantsLibraryActionsGenerator(QObject* owner);

    /// Calls CreateActions.
    virtual void Generate();

protected:
    virtual void CreateActions();
};

/// This edition's generator: the base, with its actions made at construction.
class ImplantsLibraryActionsGeneratorImpl : public ImplantsLibraryActionsGenerator
{
public:
    explicit ImplantsLibraryActionsGeneratorImpl(QObject* owner) : ImplantsLibraryActionsGenerator(owner) { ImplantsLibraryActionsGenerator::CreateActions(); }
};

} // namespace Tovo::ApplicationSettings
