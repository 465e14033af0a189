#pragma once
// The languages: the program's and Qt's translation resources of each language number
// (setting "Language"; 0 = not chosen yet).
#include <QString>

namespace Tovo::ApplicationSettings {
class Settings;
}

class LanguageTable
{
public:
    /// The program's translation of the number (English for numbers outside 2-14).
    static QString ProgramTranslation(int language);
    /// Qt's own translation of the number: Italian, Russian, Ukrainian and Slovak have one;
    /// empty for the others.
    static QString QtTranslation(int language);
    /// Loads the settings store's translators for its "Language" number and installs them. A
    /// translation that does not load (one log line) leaves its translator empty. Nothing
    /// happens when the store has no program translator.
    static void Install(Tovo::ApplicationSettings::Settings& settings);
    /// Takes both translators of the store off the application.
    static void Remove(Tovo::ApplicationSettings::Settings& settings);
};
