#include "tovo/applicationsettings/Settings.h"

namespace Tovo::ApplicationSettings {

namespace {

constexpr char kStudyExtension[] = "t3s";

} // namespace

std::wstring Settings::GetProductName() { return L"Velistra 3D"; }
std::wstring Settings::GetApplicationName() { return L"Velistra3D"; }
// The company name keys the saved window geometry and dock state: keep it between releases.
std::wstring Settings::GetCompanyName() { return L"Velistra Dental Systems"; }
std::wstring Settings::GetCompanyStreet() { return L"Harbour Street 12"; }
std::wstring Settings::GetCompanyCity() { return L"Northport, Freeland"; }
std::wstring Settings::GetSupportEmail() { return L"support@velistra3d.example"; }
std::wstring Settings::GetOwnershipText() { return L"(c) Velistra Dental Systems 2020"; }
QString Settings::GetStudyExtension() { return QString::fromLatin1(kStudyExtension); }

std::uint32_t Settings::GetStudyTypeTag() const
{
    const auto it = StudyTypes.find(kStudyExtension);
    return it != StudyTypes.end() ? it->second : 0;
}

std::vector<Settings::StudyFileType> Settings::GetStudyFileTypes() const
{
    return {StudyFileType{GetStudyExtension(), GetStudyTypeTag()}};
}

int Settings::GetDefaultLayout() { return 3; }
QColor Settings::GetMarkerColor1() { return QColor(120, 255, 120, 255); }
QColor Settings::GetMarkerColor2() { return QColor(255, 120, 120, 255); }
bool Settings::IsDarkSkinEnabled() { return false; }
bool Settings::IsLightSkinEnabled() { return false; }
bool Settings::IsBeigeSkinEnabled() { return true; }
bool Settings::IsMoonSkinEnabled() { return true; }
bool Settings::IsGreySkinEnabled() { return false; }
bool Settings::IsCdIsoEnabled() { return true; }
bool Settings::IsTestBuild() { return false; }
bool Settings::IsBitmapStudyEnabled() { return false; }
bool Settings::IsBoneLevelOffsetEnabled() { return false; }

void Settings::InitVersion()
{
    VersionMajor = 2;
    VersionMinor = 4;
    VersionBuild = 2020;
    VersionRevision = 0;
}

} // namespace Tovo::ApplicationSettings
