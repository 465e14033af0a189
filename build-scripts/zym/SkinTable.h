#pragma once
// The skins: a style sheet per skin number (setting "Layout"); the icon folders are the
// settings store's.
#include <QString>

class SkinTable
{
public:
    /// The style-sheet resource of the skin number; the light one for numbers outside 0-5.
    static QString StyleSheetPath(int layout);
    /// The whole style sheet of the skin, cut at its first NUL byte; empty (and one log line)
    /// when the resource cannot be read.
    static QString ReadStyleSheet(int layout);
    /// The whole style sheet in the file, cut at its first NUL byte; empty (and one log line)
    /// when it cannot be read.
    static QString ReadStyleSheetFile(const QString& path);
    /// Reads the skin's style sheet and makes it the application's.
    static void ApplyStyleSheet(int layout);
    /// The collapsible group boxes' hover style taken from a style sheet: "QGroupBox" followed
    /// by the block after "QGroupBox#COLLAPSE_EXPAND" ("{" to "}"); empty when there is none.
    static QString GroupBoxHoverStyle(const QString& styleSheet);
};
