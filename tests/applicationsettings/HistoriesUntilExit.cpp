// A run of the program as far as its two histories see it: lists a skipped message and the
// upload given as its argument, prints the two files' paths, then overwrites both files as
// another copy of the program would, and ends.
#include "tovo/applicationsettings/MessageHistory.h"
#include "tovo/applicationsettings/Settings.h"
#include "tovo/applicationsettings/UploadHistory.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace Tovo::ApplicationSettings;
    if (argc != 2)
        return 2;
    const QString folder = QString::fromStdWString(Settings::Instance().GetApplicationFolder());
    if (!QDir().mkpath(folder))
        return 3;
    const QString prefix = folder + QString::fromStdWString(Settings::GetApplicationName());
    MessageHistory::Instance()->Add(7, true);
    UploadHistory::Instance()->Add(QByteArray(argv[1]));
    for (const QString& path : {prefix + QStringLiteral("Messages.xml"), prefix + QStringLiteral("Uploads.xml")}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("<Other/>") != 8)
            return 4;
        std::printf("%s\n", qUtf8Printable(path));
    }
    return 0;
}
