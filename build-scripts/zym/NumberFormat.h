#pragma once
// The number format the program writes and reads numbers in.

class QWidget;

namespace Tovo::ApplicationSettings {
class Settings;
}

/// The system's number format when "DecimalSeparator" is 0, else always a decimal point; the
/// window takes it too.
void ApplyNumberFormat(const Tovo::ApplicationSettings::Settings& settings, QWidget& window);
