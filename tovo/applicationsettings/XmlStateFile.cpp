/*
 * Writes and reads whole XML documents for the state files, replacing a file only once its new
 * content is complete.
 */
#include "tovo/applicationsettings/XmlStateFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace Tovo::ApplicationSettings {

bool WriteXmlStateFile(const QString& path, const QDomDocument& document)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << document.toString(1);
    stream.flush();
    // The flush above makes write errors visible in the status; without a commit, QSaveFile
    // discards the temporary file.
    return stream.status() == QTextStream::Ok && file.commit();
}

// The caller supplies the document so that the tree outlives this call while its nodes are walked.
QDomNode ReadXmlStateSection(const QString& path, const QString& section, QDomDocument& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QDomNode();
    // A damaged file reads as a document without sections.
    document.setContent(&file);
    return document.documentElement().namedItem(section);
}

} // namespace Tovo::ApplicationSettings
