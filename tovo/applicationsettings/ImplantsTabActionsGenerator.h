#pragma once
// The command actions of the Implants tab, made on it and connected to its slots.
#include "tovo/applicationsettings/ActionsGenerator.h"

namespace Tovo::ApplicationSettings {

class ImplantsTabActionsGenerator : public ActionsGenerator
{
public:
    explicit ImplantsTabActionsGenerator(QObject* owner);

    /// Calls CreateActions.
    virtual void Generate();

protected:
    virtual void CreateActions();
};

/// This edition's generator: the base, with its actions made at construction.
class ImplantsTabActionsGeneratorImpl : public ImplantsTabActionsGenerator
{
public:
    explicit ImplantsTabActionsGeneratorImpl(QObject* owner) : ImplantsTabActionsGenerator(owner) { ImplantsTabActionsGenerator::CreateActions(); }
};

} // namespace Tovo::ApplicationSettings
