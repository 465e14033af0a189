/*
 * Sets the program's default QLocale first, because the default-constructed locale then given to
 * the window is a copy of it.
 */
#include "NumberFormat.h"

#include "tovo/applicationsettings/Settings.h"

#include <QLocale>
#include <QWidget>

void ApplyNumberFormat(const Tovo::ApplicationSettings::Settings& settings, QWidget& window)
{
    if (settings.DecimalSeparator == 0)
        QLocale::setDefault(QLocale::system());
    else
        QLocale::setDefault(QLocale(QLocale::C, QLocale::AnyCountry));
    window.setLocale(QLocale());
}
