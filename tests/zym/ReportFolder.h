#pragma once
// The DICOM report folder of the settings pointed at a test's folder for the life of an object.
#include "tovo/applicationsettings/Settings.h"

#include <QString>

#include <string>

namespace Tovo::Test {

class ReportFolder
{
public:
    explicit ReportFolder(const QString& path)
        : saved(ApplicationSettings::Settings::Instance().DicomReportLocation)
    {
        ApplicationSettings::Settings::Instance().DicomReportLocation = path.toStdWString();
    }
    ~ReportFolder() { ApplicationSettings::Settings::Instance().DicomReportLocation = saved; }
    ReportFolder(const ReportFolder&) = delete;
    ReportFolder& operator=(const ReportFolder&) = delete;

private:
    std::wstring saved;
};

} // namespace Tovo::Test
