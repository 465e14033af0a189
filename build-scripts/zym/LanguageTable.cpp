/*
 * Turns a language number into resource paths and puts the matching translators on the
 * application. Install loads the program's translation first and then Qt's own where the number
 * has one; Remove takes both off again. The translators belong to the settings object, and the
 * functions here keep no state of their own.
 */
#include "LanguageTable.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

// The position is the language number minus 2, so the order must not change: 2 gives surgery_pl
// and 14 gives surgery_de.
constexpr const char* kProgramTranslations[] = {"surgery_pl", "surgery_it", "surgery_ar", "surgery_rus",
                                                "surgery_uk", "surgery_svk", "surgery_cz", "surgery_dk",
                                                "surgery_vn", "surgery_fr", "surgery_es", "surgery_tr",
                                                "surgery_de"};

/// Loads the resource into the translator; a failure leaves it empty and writes one log line.
void Load(QTranslator& translator, const QString& resource)
{
    if (!translator.load(resource))
        Tovo::Utils::WriteLog("Language: translation %s cannot be loaded", resource.toUtf8().constData());
}

} // namespace

QString LanguageTable::ProgramTranslation(int language)
{
    const QString prefix = QStringLiteral(":/language/");
    // Keeps the index within 0 to 12. A longer table needs a higher upper bound here too.
    if (language < 2 || language > 14)
        return prefix + QStringLiteral("surgery_en");
    return prefix + QLatin1String(kProgramTranslations[language - 2]);
}

QString LanguageTable::QtTranslation(int language)
{
    switch (language) {
    case 3:
        return QStringLiteral(":/language/qtbase_it");
    case 5:
        return QStringLiteral(":/language/qtbase_ru");
    case 6:
        return QStringLiteral(":/language/qtbase_uk");
    case 7:
        return QStringLiteral(":/language/qtbase_sk");
    default:
        return QString();
    }
}

void LanguageTable::Install(Tovo::ApplicationSettings::Settings& settings)
{
    if (!settings.Translator)
        return;
    Load(*settings.Translator, ProgramTranslation(settings.Language));
    QCoreApplication::installTranslator(settings.Translator.get());
    const QString qt = QtTranslation(settings.Language);
    // An empty path means there is nothing more to load, and only the program's translator is
    // installed.
    if (qt.isEmpty() || !settings.QtTranslator)
        return;
    Load(*settings.QtTranslator, qt);
    // Qt searches the translator installed last first, so this one is asked before the program's.
    QCoreApplication::installTranslator(settings.QtTranslator.get());
}

void LanguageTable::Remove(Tovo::ApplicationSettings::Settings& settings)
{
    if (settings.Translator)
        QCoreApplication::removeTranslator(settings.Translator.get());
    // Removing a translator that was not installed does nothing, so this also works after Install
    // returned early.
    if (settings.QtTranslator)
        QCoreApplication::removeTranslator(settings.QtTranslator.get());
}
