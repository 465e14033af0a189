/*
 * Ties three things together by one index: a name in the key table, the slot of its action and its
 * shortcut kind. Fill has to run before ApplyShortcuts and GetText, which find only null slots
 * until then.
 */
#include "MovementActionTable.h"

#include "tovo/applicationsettings/ActionsGenerator.h"
#include "tovo/applicationsettings/Settings.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace {

// The order is bound to the shortcut kinds: entry 4, "Move implant right", has kind 119 + 4 = 123.
// Moving an entry would give its action another shortcut.
constexpr const char* kKeys[MovementActionTable::kCount] = {
    "Move object right",          "Move object left",          "Move object up",
    "Move object down",           "Move implant right",        "Move implant left",
    "Move implant up",            "Move implant down",         "Rotate object right",
    "Rotate object left",         "Rotate object slightly right", "Rotate object slightly left",
    "Rotate implant right",       "Rotate implant left",       "Rotate implant slightly right",
    "Rotate implant slightly left"};

} // namespace

const char* MovementActionTable::Key(int movement)
{
    return kKeys[movement];
}

void MovementActionTable::Fill(const Tovo::ApplicationSettings::ActionsGenerator& actions, QWidget* window)
{
    for (int i = 0; i < kCount; ++i) {
        QAction* action = actions.GetAction(kKeys[i]);
        if (action)
            window->addAction(action);
        // A missing action is stored as null too, so the later slots keep their index.
        m_Actions[static_cast<std::size_t>(i)] = action;
    }
}

void MovementActionTable::ApplyShortcuts()
{
    const auto& settings = Tovo::ApplicationSettings::Settings::Instance();
    for (int i = 0; i < kCount; ++i) {
        if (QAction* action = m_Actions[static_cast<std::size_t>(i)])
            action->setShortcut(QKeySequence(settings.GetShortcut(kFirstKind + i), QKeySequence::PortableText));
    }
}

QString MovementActionTable::GetText(int kind) const
{
    // Kind 134 reaches the last slot, 15; 135 is already outside.
    if (kind < kFirstKind || kind >= kFirstKind + kCount)
        return QString();
    QAction* action = m_Actions[static_cast<std::size_t>(kind - kFirstKind)];
    return action ? action->text() : QString();
}
