#pragma once
// The last display windows used are remembered in the settings for the next series opened. A
// case that changes them hands the next case the windows it found, so every case opens its
// series in the windows it would have had alone.
#include "tovo/applicationsettings/Settings.h"

namespace Tovo::Test {

class KeptDisplayWindows {
public:
    KeptDisplayWindows()
        : m_Settings(ApplicationSettings::Settings::Instance()),
          m_Image{m_Settings.imageRangeStart, m_Settings.imageRangeEnd},
          m_Volume{m_Settings.volumeRangeStart, m_Settings.volumeRangeEnd}
    {
    }
    ~KeptDisplayWindows() { m_Settings.SetDisplayRanges(m_Image[0], m_Image[1], m_Volume[0], m_Volume[1]); }
    KeptDisplayWindows(const KeptDisplayWindows&) = delete;
    KeptDisplayWindows& operator=(const KeptDisplayWindows&) = delete;

private:
    ApplicationSettings::Settings& m_Settings;
    int m_Image[2];
    int m_Volume[2];
};

} // namespace Tovo::Test
