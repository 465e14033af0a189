#pragma once
// Answering a file dialog as a user would. selectFile leaves the file name field alone while it
// has the keyboard focus, which a shown dialog gets as soon as the window system activates it
// (on a loaded machine, often before the answer comes); the dialog would then stay open with the
// field empty, waiting for an answer that never comes.
#include <QFileDialog>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace Tovo::Test {

/// Puts the path (or several names, each in double quotes) into the dialog's file name field.
inline void SelectPath(QFileDialog& dialog, const QString& path)
{
    if (QWidget* focused = dialog.focusWidget())
        focused->clearFocus();
    dialog.selectFile(path);
}

/// The names as the file name field takes several at once: each in double quotes.
inline QString QuotedNames(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return quoted.join(QLatin1Char(' '));
}

/// Puts the path into the dialog's file name field and accepts it.
inline void AcceptPath(QFileDialog& dialog, const QString& path)
{
    SelectPath(dialog, path);
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
}

} // namespace Tovo::Test
