#pragma once
// The sixteen keyboard commands that move or rotate the selected object or implant. They sit in
// no menu and no tool bar: the main window carries them so that their shortcuts work anywhere
// in it.
#include <QByteArray>
#include <QString>
#include <array>

class QAction;
class QWidget;

namespace Tovo::ApplicationSettings {
class ActionsGenerator;
}

class MovementActionTable
{
public:
    static constexpr int kCount = 16;
    /// The shortcut kind of movement 0; movement n has kind kFirstKind + n.
    static constexpr int kFirstKind = 119;

    /// The generator key (also the text) of movement n.
    static const char* Key(int movement);

    /// Takes each movement's action from the generator (null when missing) and attaches it to
    /// the window.
    void Fill(const Tovo::ApplicationSettings::ActionsGenerator& actions, QWidget* window);
    /// Sets each action's shortcut from the settings store's sequence of its kind.
    void ApplyShortcuts();
    /// The text of the action of the kind; empty outside 119-134 or for a missing action.
    QString GetText(int kind) const;
    QAction* Action(int movement) const { return m_Actions[static_cast<std::size_t>(movement)]; }

private:
    std::array<QAction*, kCount> m_Actions{};
};
