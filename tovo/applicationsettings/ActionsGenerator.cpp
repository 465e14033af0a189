/*
 * Makes QActions for an owner object and keeps them in a hash under a byte-string key. The
 * protected methods build on each other: AddCheckableAction goes through AddAction, which uses
 * CreateAction to make the action and Connect to wire it, and both forms of CreateAction end in
 * File, the one place that writes the hash. The hash holds plain pointers and the destructor
 * deletes nothing: the actions are destroyed with their parent, after which the pointers kept here
 * must not be used.
 */
#include "tovo/applicationsettings/ActionsGenerator.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/MakeIcon.h"
#include <QAction>
#include <QIcon>

#include <algorithm>

namespace Tovo::ApplicationSettings {

ActionsGenerator::ActionsGenerator(QObject* parent) : m_Parent(parent) {}

ActionsGenerator::~ActionsGenerator() = default;

QAction* ActionsGenerator::GetAction(const QByteArray& key) const
{
    return m_Actions.value(key, nullptr);
}

QList<QAction*> ActionsGenerator::GetActions() const
{
    // A QHash has no fixed order, so the keys are sorted by byte value, capitals before small
    // letters: "Show Grid" comes before "Show collisions".
    QList<QByteArray> keys = m_Actions.keys();
    std::sort(keys.begin(), keys.end());
    QList<QAction*> actions;
    for (const QByteArray& key : keys)
        actions.append(m_Actions.value(key));
    return actions;
}

QAction* ActionsGenerator::File(const QByteArray& key, QAction* action)
{
    // A key filed again replaces the entry; the earlier action stays a child of the owner. The
    // key also names the action, so that what walks the menus knows each entry by its key.
    action->setObjectName(QString::fromLatin1(key));
    m_Actions.insert(key, action);
    return action;
}

QAction* ActionsGenerator::CreateAction(const QByteArray& key, const QString& text)
{
    return File(key, new QAction(text, m_Parent));
}

QAction* ActionsGenerator::CreateAction(const QByteArray& key, const QString& text, const std::wstring& icon)
{
    const QString path = QString::fromStdWString(Settings::Instance().GetLayoutPath(icon));
    return File(key, new QAction(Tovo::Components::MakeIcon(path), text, m_Parent));
}

QAction* ActionsGenerator::Connect(QAction* action, const char* slot)
{
    // The two signatures are matched as strings at run time: a slot that the owner does not have
    // gives a Qt warning and an action that does nothing, not a build error.
    QObject::connect(action, SIGNAL(triggered()), m_Parent, slot);
    return action;
}

QAction* ActionsGenerator::AddAction(const QByteArray& key, const QString& text, const char* slot)
{
    return Connect(CreateAction(key, text), slot);
}

QAction* ActionsGenerator::AddAction(const QByteArray& key, const QString& text, const std::wstring& icon,
                                     const char* slot)
{
    return Connect(CreateAction(key, text, icon), slot);
}

QAction* ActionsGenerator::AddCheckableAction(const QByteArray& key, const QString& text, const std::wstring& icon,
                                              bool checked, const char* slot)
{
    QAction* action = AddAction(key, text, icon, slot);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

QAction* ActionsGenerator::AddCheckableAction(const QByteArray& key, const QString& text, bool checked,
                                              const char* slot)
{
    QAction* action = AddAction(key, text, slot);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace Tovo::ApplicationSettings
