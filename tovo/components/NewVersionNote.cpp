#include "tovo/components/NewVersionNote.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Updater.h"

#include <QMessageBox>
#include <QWidget>

namespace Tovo::Components {

bool NewVersionNote::Show(bool newerVersionAvailable, QWidget* parent)
{
    if (!newerVersionAvailable || !ApplicationSettings::Settings::Instance().GetShowInfoAboutNewVersion())
        return false;
    QMessageBox::critical(parent, Utils::Updater::NewVersionTitle(), Utils::Updater::NewVersionText(),
                          QMessageBox::Ok);
    return true;
}

QMetaObject::Connection NewVersionNote::Attach(Utils::Updater* updater, QWidget* parent)
{
    // The parent is the context: a note is never shown over a window that has gone.
    return QObject::connect(updater, &Utils::Updater::VersionChecked, parent,
                            [parent](bool newer) { Show(newer, parent); });
}

} // namespace Tovo::Components
