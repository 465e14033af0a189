#pragma once
// The small XML state files of the program (message and upload histories): written whole and
// atomically, as the declaration line and the document indented by one space.
#include <QDomDocument>
#include <QString>

namespace Tovo::ApplicationSettings {

/// Writes the document to path beside it and renames it over the file; false, the file as it
/// was, when it could not be written completely.
bool WriteXmlStateFile(const QString& path, const QDomDocument& document);

/// Reads the document at path and returns the first child named section of its root element;
/// a null node when the file cannot be opened or has no such section.
QDomNode ReadXmlStateSection(const QString& path, const QString& section, QDomDocument& document);

} // namespace Tovo::ApplicationSettings
