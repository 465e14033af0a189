#pragma once
// The few services the program takes from the operating system or the desktop, in one place.

#include <QString>

namespace Tovo::Utils::Platform {

/// The login name of the user (USER, else USERNAME); empty when neither is set.
QString UserName();

/// The full path of the running program file; empty when the system does not tell it.
QString ExecutablePath();

/// Opens a document (help file, report) with the desktop's default program for its kind.
bool OpenDocument(const QString& path);

} // namespace Tovo::Utils::Platform
