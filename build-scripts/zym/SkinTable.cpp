/*
 * Maps a skin number to a style sheet resource, reads it and sets it on the application. A sheet
 * that cannot be read becomes an empty string, which clears the application's style sheet instead
 * of stopping the program.
 */
#include "SkinTable.h"

#include "tovo/utils/Log.h"

#include <QApplication>
#include <QFile>

QString SkinTable::StyleSheetPath(int layout)
{
    switch (layout) {
    case 0:
        return QStringLiteral(":/dark.qss");
    case 2:
        return QStringLiteral(":/beige.qss");
    case 3:
        return QStringLiteral(":/moon.qss");
    case 4:
        return QStringLiteral(":/grey.qss");
    case 5:
        return QStringLiteral(":/kurna.qss");
    // Number 1 has no case of its own and gets the light sheet here, like unknown numbers.
    default:
        return QStringLiteral(":/light.qss");
    }
}

QString SkinTable::ReadStyleSheet(int layout)
{
    return ReadStyleSheetFile(StyleSheetPath(layout));
}

QString SkinTable::ReadStyleSheetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Tovo::Utils::WriteLog("Skin: style sheet %s cannot be read, the default look is used",
                              path.toUtf8().constData());
        return QString();
    }
    QByteArray text = file.readAll();
    const int nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    return QString::fromUtf8(text);
}

void SkinTable::ApplyStyleSheet(int layout)
{
    qApp->setStyleSheet(ReadStyleSheet(layout));
}

QString SkinTable::GroupBoxHoverStyle(const QString& styleSheet)
{
    const int selector = styleSheet.indexOf(QLatin1String("QGroupBox#COLLAPSE_EXPAND"));
    if (selector < 0)
        return QString();
    const int open = styleSheet.indexOf('{', selector);
    const int close = styleSheet.indexOf('}', selector);
    if (open < 0 || close < 0 || close < open)
        return QString();
    // Only the block is kept, both braces included: "QGroupBox#COLLAPSE_EXPAND:hover { color: red
    // }" gives "QGroupBox{ color: red }", without the object name and the state.
    return QStringLiteral("QGroupBox") + styleSheet.mid(open, close - open + 1);
}
