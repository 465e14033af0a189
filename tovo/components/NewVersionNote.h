#pragma once
// The note that tells the user a newer version of the program can be downloaded.
#include <QObject>

class QWidget;

namespace Tovo::Utils {
class Updater;
}

namespace Tovo::Components {

class NewVersionNote
{
public:
    /// Shows the critical "New version" box (OK only) when newerVersionAvailable is true and the
    /// user wants to hear about new versions (ShowInfoAboutNewVersion); returns whether it did.
    static bool Show(bool newerVersionAvailable, QWidget* parent);

    /// Shows the note whenever a check of updater finds a newer version. The connection lives
    /// as long as both the updater and parent.
    static QMetaObject::Connection Attach(Utils::Updater* updater, QWidget* parent);
};

} // namespace Tovo::Components
