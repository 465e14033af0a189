#pragma once
// Base of every action generator: makes named QActions on an owner (their Qt parent and the
// receiver of their triggered() connections) and files them under a fixed English key.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <string>

class QAction;
class QObject;

namespace Tovo::ApplicationSettings {

class ActionsGenerator
{
public:
    explicit ActionsGenerator(QObject* parent);
    virtual ~ActionsGenerator();
    ActionsGenerator(const ActionsGenerator&) = delete;
    ActionsGenerator& operator=(const ActionsGenerator&) = delete;

    /// The action filed under the key; null when no action was made under it.
    QAction* GetAction(const QByteArray& key) const;
    /// Every action filed, ordered by key.
    QList<QAction*> GetActions() const;

protected:
    /// A new action with the (already translated) text, filed under the key.
    QAction* CreateAction(const QByteArray& key, const QString& text);
    /// As above, with the icon of the file name inside the current skin's icon folder.
    QAction* CreateAction(const QByteArray& key, const QString& text, const std::wstring& icon);
    /// CreateAction, then triggered() connected to the owner's slot (a SLOT() signature).
    QAction* AddAction(const QByteArray& key, const QString& text, const char* slot);
    QAction* AddAction(const QByteArray& key, const QString& text, const std::wstring& icon, const char* slot);
    /// AddAction, then made checkable with the initial state (the slot is not called for it).
    QAction* AddCheckableAction(const QByteArray& key, const QString& text, const std::wstring& icon, bool checked,
                                const char* slot);
    QAction* AddCheckableAction(const QByteArray& key, const QString& text, bool checked, const char* slot);

private:
    QAction* File(const QByteArray& key, QAction* action);
    QAction* Connect(QAction* action, const char* slot);

    QObject* m_Parent;
    QHash<QByteArray, QAction*> m_Actions;
};

} // namespace Tovo::ApplicationSettings
