#include "tovo/applicationsettings/Settings.h"

#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Platform.h"
#include "tovo/utils/SecretStore.h"

#include <algorithm>

namespace Tovo::ApplicationSettings {

namespace {

// The data folders in the order CreateFolders makes them.
constexpr const wchar_t* kDataFolders[] = {L"images",       L"logs",      L"studies",
                                           L"dbmodels",     L"temporary", L"measurements",
                                           L"interview",    L"upload",    L"cephalometry",
                                           L"dicomprint"};

constexpr const wchar_t* kLayoutPrefixes[] = {L":/layout_dark/",  L":/layout_light/",
                                              L":/layout_beige/", L":/layout_moon/",
                                              L":/layout_grey/",  L":/layout_kurna/"};

// The keys of the secrets in the secret store, in the order of Settings::Secret.
constexpr const char* kSecretKeys[] = {"AccountPassword", "SmsApiLogin", "SmsApiPass",
                                       "UploadServerPassword", "FeedbackServerPassword"};

QString SecretKey(int secret)
{
    return QString::fromLatin1(kSecretKeys[secret]);
}

} // namespace

Settings& Settings::Instance()
{
    static Settings settings(Tovo::Utils::GetDataRoot(), Tovo::Utils::GetUserDataRoot());
    return settings;
}

Settings::Settings(const std::wstring& dataRoot, const std::wstring& userDataRoot)
    : m_DataRoot(dataRoot), m_UserDataRoot(userDataRoot)
{
    StudyTypes = {{"6qv", 0x565136u}, {"zyq", 0x05595Au}, {"vosk", 0x4B5356u}, {"t3s", 0x533354u}};
    SetInitialDefaults();
    // The secrets stay in the secret store until they are asked for: the empty defaults are
    // not values of them.
    m_Secrets = {};
    Load();
    InitVersion();
}

Settings::Settings(DefaultsOnly, const std::wstring& dataRoot, const std::wstring& userDataRoot, int layout)
    : m_DataRoot(dataRoot), m_UserDataRoot(userDataRoot)
{
    SetInitialDefaults();
    Layout = layout;
    SetDefaultColors(layout);
    // Its secrets are the empty defaults: it never asks the secret store.
    for (SecretSlot& slot : m_Secrets)
        slot.Known = true;
}

std::unique_ptr<Settings> Settings::Defaults() const
{
    return std::unique_ptr<Settings>(new Settings(DefaultsOnly{}, m_DataRoot, m_UserDataRoot, Layout));
}

Settings::~Settings() = default;

void Settings::SetInitialDefaults()
{
    Layout = GetDefaultLayout();
    SetDefaults();
    Translator = std::make_unique<QTranslator>();
    QtTranslator = std::make_unique<QTranslator>();
    Language = 1;
    DefaultShortcuts();
    cardFilledColor = QColor(QStringLiteral("green"));
    cardNotFilledColor = QColor(QStringLiteral("red"));
    cardPartlyFilledColor = QColor(QStringLiteral("orange"));
    cardNotApplicableColor = QColor(QStringLiteral("cyan"));
    AirwayGradient = {{100, Tovo::Math::Color(1.0f, 0.0f, 0.0f, 1.0f)},
                      {400, Tovo::Math::Color(0.0f, 1.0f, 0.0f, 1.0f)}};
    AirwayMinFilterValue = 31568;
    AirwayMaxFilterValue = 32118;
    Import3DRotation = Tovo::Math::VectorD(0.0, 0.0, 0.0);
    WebServiceAddress = kDefaultWebServiceAddress;
}

void Settings::ResetShortcuts()
{
    DefaultShortcuts();
}

// ---- Folders ----

std::wstring Settings::GetApplicationFolder() const
{
    return Tovo::Utils::WithTrailingSeparator(Tovo::Utils::WithTrailingSeparator(m_DataRoot) +
                                              GetApplicationName());
}

std::wstring Settings::GetUserApplicationFolder() const
{
    return Tovo::Utils::WithTrailingSeparator(Tovo::Utils::WithTrailingSeparator(m_UserDataRoot) +
                                              GetApplicationName());
}

std::wstring Settings::DataFolder(const wchar_t* name) const
{
    return Tovo::Utils::WithTrailingSeparator(GetApplicationFolder() + name);
}

std::wstring Settings::GetImagesFolder() const { return DataFolder(kDataFolders[0]); }
std::wstring Settings::GetLogsFolder() const { return DataFolder(kDataFolders[1]); }
std::wstring Settings::GetStudiesFolder() const { return DataFolder(kDataFolders[2]); }
std::wstring Settings::GetDbModelsFolder() const { return DataFolder(kDataFolders[3]); }
std::wstring Settings::GetTemporaryFolder() const { return DataFolder(kDataFolders[4]); }
std::wstring Settings::GetMeasurementsFolder() const { return DataFolder(kDataFolders[5]); }
std::wstring Settings::GetInterviewFolder() const { return DataFolder(kDataFolders[6]); }
std::wstring Settings::GetUploadFolder() const { return DataFolder(kDataFolders[7]); }
std::wstring Settings::GetCephalometryFolder() const { return DataFolder(kDataFolders[8]); }
std::wstring Settings::GetDicomPrintFolder() const { return DataFolder(kDataFolders[9]); }

void Settings::CreateFolders() const
{
    // An existing folder is the normal case after the first start, so results are not looked at.
    Tovo::Utils::MakeFolder(GetApplicationFolder());
    for (const wchar_t* name : kDataFolders)
        Tovo::Utils::MakeFolder(DataFolder(name));
}

std::wstring Settings::GetSettingsFilePath() const
{
    return GetApplicationFolder() + GetApplicationName() + L"Settings.xml";
}

std::wstring Settings::GetLayoutPath(const std::wstring& name) const
{
    if (Layout < 0 || Layout >= static_cast<int>(std::size(kLayoutPrefixes)))
        return name;
    return kLayoutPrefixes[Layout] + name;
}

std::wstring Settings::GetOpenPath() const
{
    return OpenPath.Enabled ? OpenPath.Path : WorkingDirectory;
}

std::wstring Settings::GetLastOpenedModel(int i) const
{
    return LastOpenedModels[std::min(static_cast<unsigned int>(i), 3u)];
}

// ---- Indexed lookups ----

Tovo::Math::Color Settings::GetColor(int index) const
{
    const auto it = Colors.find(index);
    if (it != Colors.end())
        return it->second;
    const float grey = 127.0f / 255.0f;
    return Tovo::Math::Color(grey, grey, grey, 1.0f);
}

Tovo::Math::Color Settings::GetContrastColor(int index) const
{
    if (static_cast<double>(GetColor(index).r) > 0.49)
        return Tovo::Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    return Tovo::Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

int Settings::GetThickness(int index) const
{
    const auto it = Thickness.find(index);
    return it != Thickness.end() ? it->second : 2;
}

int Settings::GetPlaneSize(int index) const
{
    const auto it = PlanesSize.find(index);
    return it != PlanesSize.end() ? it->second : 1;
}

bool Settings::IsArchEnabled(int form) const
{
    const auto it = Arches.find(form);
    return it != Arches.end() && it->second;
}

double Settings::GetPivotMeasurement(int tooth) const
{
    const auto it = PivotMeasurements.find(tooth);
    return it != PivotMeasurements.end() ? it->second : 1.8;
}

QString Settings::GetShortcut(int index) const
{
    const auto it = Shortcuts.find(index);
    return it != Shortcuts.end() ? it->second.Sequence : QString();
}

// ---- Setters ----

void Settings::SetOpenPath(const std::wstring& folder)
{
    if (folder == WorkingDirectory)
        return;
    WorkingDirectory = folder;
    Save();
}

void Settings::SetAirwayGradient(const std::vector<GradientStop>& stops)
{
    AirwayGradient = stops;
    Save();
}

void Settings::SetAppendNameInPictureDialog(bool append)
{
    AppendNameInPictureDialog = append;
    Save();
}

void Settings::SetFilterAdjustmentsColapse(bool collapse)
{
    FilterAdjustmentsColapse = collapse;
    Save();
}

void Settings::SetLanguage(int language)
{
    Language = language;
    Save();
}

void Settings::SetImagePath(const std::wstring& path) { ImagePath = path; }
void Settings::SetAllowEditTabs(bool allow) { AllowEditTabs = allow; }
void Settings::SetConeSize(int size) { ConeSize = size; }
void Settings::SetOffsetStep(float step) { OffsetStep = step; }
void Settings::SetShowInfoAboutNewVersion(bool show) { ShowInfoAboutNewVersion = show; }
void Settings::SetToothDescriptionFormat(int format) { ToothDescriptionFormat = format; }

void Settings::SetDisplayRanges(int imageStart, int imageEnd, int volumeStart, int volumeEnd)
{
    imageRangeStart = imageStart;
    imageRangeEnd = imageEnd;
    volumeRangeStart = volumeStart;
    volumeRangeEnd = volumeEnd;
}

void Settings::SetSharpenFactor(int factor)
{
    SharpenFactor = std::clamp(factor, 0, 5);
}

void Settings::SetArchEnabled(int form, bool enabled)
{
    const auto it = Arches.find(form);
    if (it != Arches.end())
        it->second = enabled;
    const auto link = ArchLinks.find(form);
    if (link == ArchLinks.end())
        return;
    const auto linked = Arches.find(link->second);
    if (linked != Arches.end())
        linked->second = enabled;
}

// ---- Skin ----

void Settings::SetLayout(int layout)
{
    // Dark, light and grey are not offered by this edition.
    if (layout == 0 || layout == 1 || layout == 4)
        layout = 3;
    Layout = layout;
}

void Settings::ApplyLayout(int layout)
{
    SetLayout(layout);
    for (const int index : {0, 1, 27}) {
        const auto it = Colors.find(index);
        if (it == Colors.end())
            continue;
        const std::array<int, 3> rgb = SkinColor(index, Layout);
        it->second.SetRGB255(rgb[0], rgb[1], rgb[2]);
    }
}

// ---- Last opened models ----

void Settings::AddLastOpenedModel(const std::wstring& path)
{
    int found = -1;
    for (int i = 0; i < 4; ++i)
        if (LastOpenedModels[i] == path)
            found = i;
    if (found == 0)
        return;
    // A path found in slot k moves to the front over slots 0..k-1; a new path pushes all four
    // down and the last one falls off.
    const int last = found > 0 ? found : 3;
    std::rotate(LastOpenedModels.begin(), LastOpenedModels.begin() + last,
                LastOpenedModels.begin() + last + 1);
    LastOpenedModels[0] = path;
}

// ---- Account password and other secrets ----

void Settings::SetAccountPassword(const std::wstring& password) { SetSecretValue(AccountPassword, password); }
std::wstring Settings::GetAccountPassword() const { return SecretValue(AccountPassword); }
void Settings::SetSmsApiLogin(const std::wstring& login) { SetSecretValue(SmsApiLogin, login); }
std::wstring Settings::GetSmsApiLogin() const { return SecretValue(SmsApiLogin); }
void Settings::SetSmsApiPass(const std::wstring& password) { SetSecretValue(SmsApiPass, password); }
std::wstring Settings::GetSmsApiPass() const { return SecretValue(SmsApiPass); }
void Settings::SetUploadServerPassword(const std::wstring& password) { SetSecretValue(UploadServerPassword, password); }
std::wstring Settings::GetUploadServerPassword() const { return SecretValue(UploadServerPassword); }
void Settings::SetFeedbackServerPassword(const std::wstring& password) { SetSecretValue(FeedbackServerPassword, password); }
std::wstring Settings::GetFeedbackServerPassword() const { return SecretValue(FeedbackServerPassword); }

std::wstring Settings::SecretValue(Secret secret) const
{
    SecretSlot& slot = m_Secrets[secret];
    if (!slot.Known) {
        const QString stored = Tovo::Utils::SecretStore::Instance().Read(SecretKey(secret));
        slot.Value = stored.toStdWString();
        slot.Stored = stored;
        slot.Known = true;
    }
    return slot.Value;
}

void Settings::SetSecretValue(Secret secret, const std::wstring& value)
{
    m_Secrets[secret].Value = value;
    m_Secrets[secret].Known = true;
}

void Settings::MigrateSecret(Secret secret, const std::wstring& value)
{
    SetSecretValue(secret, value);
    const QString text = QString::fromStdWString(value);
    Tovo::Utils::SecretStore::Instance().Write(SecretKey(secret), text);
    m_Secrets[secret].Stored = text;
}

void Settings::SaveSecrets()
{
    for (int secret = 0; secret < SecretCount; ++secret) {
        SecretSlot& slot = m_Secrets[secret];
        // A secret never asked for nor set stays in the store as it is.
        if (!slot.Known)
            continue;
        const QString value = QString::fromStdWString(slot.Value);
        if (slot.Stored == value)
            continue;
        Tovo::Utils::SecretStore::Instance().Write(SecretKey(secret), value);
        slot.Stored = value;
    }
}

std::wstring Settings::DecodeLegacyPassword(const QString& stored) const
{
    if (LegacyPasswordKey.empty()) {
        Tovo::Utils::WriteLog("Settings::DecodeLegacyPassword no key for the stored password");
        return std::wstring();
    }
    // Older files kept one obfuscated byte per character.
    QByteArray bytes;
    bytes.reserve(stored.size());
    for (int i = 0; i < stored.size(); ++i) {
        const char key = LegacyPasswordKey[static_cast<size_t>(i) % LegacyPasswordKey.size()];
        bytes.append(static_cast<char>((stored.at(i).unicode() & 0xFF) ^
                                       static_cast<unsigned char>(key)));
    }
    return QString::fromUtf8(bytes).toStdWString();
}

// ---- Help ----

std::wstring Settings::GetHelpFilePath(const HelpLanguageCodes& codes) const
{
    // The help file ships with the program; a file of that name in the start folder is not ours.
    const std::wstring folder = Tovo::Utils::GetFolder(Tovo::Utils::GetExecutablePath());
    if (folder.empty())
        return std::wstring();
    const auto code = std::find_if(codes.begin(), codes.end(),
                                   [this](const std::pair<std::wstring, int>& entry) { return entry.second == Language; });
    const bool polish = code != codes.end() && code->first == L"pol";
    return folder + (polish ? L"help_pl.chm" : L"help.chm");
}

bool Settings::OpenHelpFile(const HelpLanguageCodes& codes) const
{
    const std::wstring path = GetHelpFilePath(codes);
    if (path.empty()) {
        Tovo::Utils::WriteLog("Settings::OpenHelpFile program folder unknown");
        return false;
    }
    if (!Tovo::Utils::FileExists(path)) {
        Tovo::Utils::WriteLog("Settings::OpenHelpFile missing help file %s",
                              QString::fromStdWString(path).toUtf8().constData());
        return false;
    }
    if (!Tovo::Utils::Platform::OpenDocument(QString::fromStdWString(path))) {
        Tovo::Utils::WriteLog("Settings::OpenHelpFile cannot open %s",
                              QString::fromStdWString(path).toUtf8().constData());
        return false;
    }
    return true;
}

} // namespace Tovo::ApplicationSettings
