#pragma once
// The command actions of the Objects 3D tab, made on it and connected to its slots.
#include "tovo/applicationsettings/ActionsGenerator.h"

namespace Tovo::ApplicationSettings {

class Objects3DTabActionsGenerator : public ActionsGenerator
{
public:
    explicit Objects3DTabActionsGenerator(QObject* owner);

    /// Calls CreateActions.
    virtual void Generate();

protected:
    virtual void CreateActions();
};

/// This edition's generator: the base, with its actions made at construction.
class Objects3DTabActionsGeneratorImpl : public Objects3DTabActionsGenerator
{
public:
    explicit Objects3DTabActionsGeneratorImpl(QObject* owner) : Objects3DTabActionsGenerator(owner) { Objects3DTabActionsGenerator::CreateActions(); }
};

} // namespace Tovo::ApplicationSettings
