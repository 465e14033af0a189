#pragma once
// The process-wide settings store: the user's settings kept in <application folder>/
// Velistra3DSettings.xml, the values that live only while the program runs, the data folders
// and the edition's constants.

#include "tovo/math/Color.h"
#include "tovo/math/VectorD.h"

#include <QColor>
#include <QString>
#include <QTranslator>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QDomElement;
class QXmlStreamWriter;

namespace Tovo::ApplicationSettings {

/// The settings store. Its members are public: most readers read and write them directly and
/// call Save themselves. Every stored member bears the name of its key in the settings file.
class Settings
{
public:
    /// A keyboard shortcut row: the key sequence text ("Ctrl+O", empty for none) and its
    /// membership (0 and 2: listed and stored; 1: hidden and never stored).
    struct Shortcut
    {
        QString Sequence;
        int Membership = 0;
    };

    /// One stop of the airway colour gradient.
    struct GradientStop
    {
        int Position = 0;
        Tovo::Math::Color Color;
    };

    /// A folder choice with its switch (OpenPath, UpdatePath).
    struct PathChoice
    {
        bool Enabled = false;
        std::wstring Path;
    };

    /// The production server that the uploader program sends the upload folder's files to.
    struct UploadServerAccount
    {
        std::wstring Host; ///< empty: no server, the uploader sends nothing
        int Port = 21;
        std::wstring User; ///< its password: Settings::GetUploadServerPassword
        /// Plain FTP when the server offers no TLS; off: patients' scans and the password only
        /// travel encrypted.
        bool AllowPlainFtp = false;
        /// Certificate file (PEM) the server's certificate must chain to; empty: the system's.
        std::wstring CaFile;
    };

    /// The mail server that feedback is sent through (SMTP with implicit TLS, the server verified).
    struct FeedbackServerAccount
    {
        std::wstring Host; ///< empty: no server, feedback cannot be sent
        int Port = 465;
        /// Account name and sender address of the feedback mails.
        std::wstring User; ///< its password: Settings::GetFeedbackServerPassword
        /// Certificate file (PEM) the server's certificate must chain to; empty: the system's.
        std::wstring CaFile;
    };

    /// A study file kind: extension (lower case, no dot) and the type tag in the file's first word.
    struct StudyFileType
    {
        QString Extension;
        std::uint32_t Tag = 0;
    };

    // ---- Creation and file ----

    /// The process-wide store, created and loaded from the settings file on first use.
    static Settings& Instance();

    /// A store on the given data roots, with the defaults and then the settings file of that
    /// root applied; the program uses Instance, tests and tools may build their own.
    Settings(const std::wstring& dataRoot, const std::wstring& userDataRoot);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// Reads the settings file over the values in memory; false when there was no usable file.
    bool Load();

    /// Writes every stored value to the settings file (replaced atomically); false on failure.
    bool Save();

    /// The full path of the settings file.
    std::wstring GetSettingsFilePath() const;

    /// Restores the resettable defaults; does not save.
    void SetDefaults();

    /// A store that holds only the defaults for this store's data folders and skin: it reads
    /// neither the settings file nor the secret store, and is never saved. The settings dialog
    /// shows its values on "Reset to defaults" and stores them only on "Ok".
    std::unique_ptr<Settings> Defaults() const;

    /// Fills the shortcut table with the default rows.
    void DefaultShortcuts();

    /// Restores the default shortcuts in memory; does not save.
    void ResetShortcuts();

    /// Creates the application folder and the ten data folders beneath it (existing ones stay).
    void CreateFolders() const;

    /// Sets the four version numbers of this edition.
    void InitVersion();

    // ---- Folders and paths (each ends with a separator) ----

    /// The application folder on the data root; the settings file lies there.
    std::wstring GetApplicationFolder() const;
    /// The application folder on the user's own data root.
    std::wstring GetUserApplicationFolder() const;
    /// The "images" data folder.
    std::wstring GetImagesFolder() const;
    /// The "logs" data folder.
    std::wstring GetLogsFolder() const;
    /// The "studies" data folder.
    std::wstring GetStudiesFolder() const;
    /// The "dbmodels" data folder.
    std::wstring GetDbModelsFolder() const;
    /// The "temporary" data folder.
    std::wstring GetTemporaryFolder() const;
    /// The "measurements" data folder.
    std::wstring GetMeasurementsFolder() const;
    /// The "interview" data folder.
    std::wstring GetInterviewFolder() const;
    /// The "upload" data folder (exchange folder with the uploader program).
    std::wstring GetUploadFolder() const;
    /// The "cephalometry" data folder.
    std::wstring GetCephalometryFolder() const;
    /// The "dicomprint" data folder (default report location).
    std::wstring GetDicomPrintFolder() const;

    /// The current skin's icon folder followed by the name; the name alone for an unknown skin.
    std::wstring GetLayoutPath(const std::wstring& name) const;
    /// The start folder of file dialogs: the fixed open path when switched on, else the last folder used.
    std::wstring GetOpenPath() const;
    /// Slot i of the last opened models; i is taken as unsigned and limited to 3.
    std::wstring GetLastOpenedModel(int i) const;

    // ---- Indexed lookups (a missing index never creates an entry) ----

    /// The colour of the index; mid grey with full alpha when absent.
    Tovo::Math::Color GetColor(int index) const;
    /// Black over a background whose red is above 0.49, else white.
    Tovo::Math::Color GetContrastColor(int index) const;
    /// The line thickness of the index; 2 when absent.
    int GetThickness(int index) const;
    /// The plane size of the index; 1 when absent.
    int GetPlaneSize(int index) const;
    /// Whether the arch form is enabled; false when absent.
    bool IsArchEnabled(int form) const;
    /// The pivot measurement of the tooth index; 1.8 when absent.
    double GetPivotMeasurement(int tooth) const;
    /// The key sequence text of the shortcut index; empty when the row does not exist.
    QString GetShortcut(int index) const;

    // ---- Plain getters ----

    /// Whether tabs may be edited.
    bool GetAllowEditTabs() const { return AllowEditTabs; }
    /// Whether the filter tab's adjustment panel is collapsed.
    bool GetFilterAdjustmentsColapse() const { return FilterAdjustmentsColapse; }
    /// Offset step of the after-positioning mode.
    float GetOffsetStep() const { return OffsetStep; }
    /// Rotation single step (degrees).
    float GetRotationStep() const { return RotationStep; }
    /// Translation single step (mm).
    float GetTranslationStep() const { return TranslationStep; }
    /// Safety zone size (mm).
    float GetSafetyZoneSize() const { return SafetyZoneSize; }
    /// Whether slice views also fill the 2D projection of 3D objects.
    bool GetShow3DObjectsOutlineAnd2DProjection() const { return Show3DObjectsOutlineAnd2DProjection; }
    /// Whether to show information about a new version at start-up.
    bool GetShowInfoAboutNewVersion() const { return ShowInfoAboutNewVersion; }
    /// Soft tissue movement multiplier.
    float GetSoftTissueMovementMultiplier() const { return SoftTissueMovementMultiplier; }
    /// Tooth numbering: 0 FDI, 1 Palmer, 2 universal.
    int GetToothDescriptionFormat() const { return ToothDescriptionFormat; }
    /// Grid in the XY plane.
    bool GetGridXY() const { return GridXY; }
    /// Grid in the YZ plane.
    bool GetGridYZ() const { return GridYZ; }
    /// Grid in the ZX plane.
    bool GetGridZX() const { return GridZX; }
    /// Grid rotation about x (degrees).
    float GetXRotGrid() const { return XRotGrid; }
    /// Grid rotation about y (degrees).
    float GetYRotGrid() const { return YRotGrid; }
    /// Grid rotation about z (degrees).
    float GetZRotGrid() const { return ZRotGrid; }
    /// Grid position x.
    float GetXPosGrid() const { return XPosGrid; }
    /// Grid position y.
    float GetYPosGrid() const { return YPosGrid; }
    /// Grid position z.
    float GetZPosGrid() const { return ZPosGrid; }

    // ---- Setters (only SetOpenPath, SetAirwayGradient, SetAppendNameInPictureDialog,
    //      SetFilterAdjustmentsColapse and SetLanguage save the file) ----

    /// Stores the folder as the last folder used and saves, when it differs from the stored one.
    void SetOpenPath(const std::wstring& folder);
    /// Replaces the airway gradient and saves.
    void SetAirwayGradient(const std::vector<GradientStop>& stops);
    /// Stores the picture dialog's name-appending choice and saves.
    void SetAppendNameInPictureDialog(bool append);
    /// Stores whether the filter adjustments are collapsed and saves.
    void SetFilterAdjustmentsColapse(bool collapse);
    /// Stores the language number and saves.
    void SetLanguage(int language);
    /// Stores the last picture folder.
    void SetImagePath(const std::wstring& path);
    // The secrets live in the secret store, never in the file. Each is read from the store when
    // first asked for (the store may take a while to answer); a changed one goes to the store
    // at the next Save, and one never asked for is left there as it is.

    /// Stores the account password.
    void SetAccountPassword(const std::wstring& password);
    /// The account password in clear.
    std::wstring GetAccountPassword() const;
    /// Stores the SMS service's login.
    void SetSmsApiLogin(const std::wstring& login);
    /// The SMS service's login.
    std::wstring GetSmsApiLogin() const;
    /// Stores the SMS service's password.
    void SetSmsApiPass(const std::wstring& password);
    /// The SMS service's password in clear.
    std::wstring GetSmsApiPass() const;
    /// Stores the password of the upload server's account.
    void SetUploadServerPassword(const std::wstring& password);
    /// The password of the upload server's account in clear.
    std::wstring GetUploadServerPassword() const;
    /// Stores the password of the feedback mail account.
    void SetFeedbackServerPassword(const std::wstring& password);
    /// The password of the feedback mail account in clear.
    std::wstring GetFeedbackServerPassword() const;
    /// Stores whether tabs may be edited.
    void SetAllowEditTabs(bool allow);
    /// Sets an existing arch form's flag and that of its linked form.
    void SetArchEnabled(int form, bool enabled);
    /// Stores the cone size unchanged.
    void SetConeSize(int size);
    /// Stores the picture and volume display ranges.
    void SetDisplayRanges(int imageStart, int imageEnd, int volumeStart, int volumeEnd);
    /// Stores the offset step.
    void SetOffsetStep(float step);
    /// Stores the sharpen factor limited to 0-5.
    void SetSharpenFactor(int factor);
    /// Stores whether to show information about a new version.
    void SetShowInfoAboutNewVersion(bool show);
    /// Stores the tooth numbering style.
    void SetToothDescriptionFormat(int format);
    /// Stores the skin number after replacing the skins this edition does not offer by moon.
    void SetLayout(int layout);
    /// As SetLayout, then recolours the skin-dependent colours 0, 1 and 27 when present.
    void ApplyLayout(int layout);
    /// Moves the path to the front of the last opened models (inserting it when new).
    void AddLastOpenedModel(const std::wstring& path);

    // ---- Skin colours and defaults tables ----

    /// The default colour of a skin-dependent index (0, 1, 27) for a skin, as 0-255 channels.
    static std::array<int, 3> SkinColor(int index, int layout);
    /// Refills Colors with the defaults for the skin.
    void SetDefaultColors(int layout);
    /// Refills Thickness with the defaults.
    void SetDefaultThicknesses();
    /// Refills PlanesSize with the defaults.
    void SetDefaultPlaneSizes();
    /// Refills Arches and ArchLinks with the defaults.
    void SetDefaultArches();
    /// Refills PivotMeasurements with the defaults.
    void SetDefaultPivotMeasurements();

    // ---- Help ----

    /// The manuals' language codes, each with its language number.
    using HelpLanguageCodes = std::vector<std::pair<std::wstring, int>>;
    /// The help file of the current language, in the program's own folder (empty when that
    /// folder is unknown): the Polish manual "help_pl.chm" when the table gives the language the
    /// code "pol", else "help.chm".
    std::wstring GetHelpFilePath(const HelpLanguageCodes& codes) const;
    /// Opens the help file of the current language with the desktop's default program; false
    /// (and a log line) when it is missing or cannot be opened.
    bool OpenHelpFile(const HelpLanguageCodes& codes) const;
    /// Same as OpenHelpFile.
    bool ShowHelp(const HelpLanguageCodes& codes) const { return OpenHelpFile(codes); }

    // ---- Edition constants ----

    /// "Velistra 3D".
    static std::wstring GetProductName();
    /// "Velistra3D": the application folder and settings file name.
    static std::wstring GetApplicationName();
    /// The company name (keys the platform settings store; never change between releases).
    static std::wstring GetCompanyName();
    /// The company's street line.
    static std::wstring GetCompanyStreet();
    /// The company's town and country line.
    static std::wstring GetCompanyCity();
    /// The support e-mail address.
    static std::wstring GetSupportEmail();
    /// The ownership text at the end of the window title.
    static std::wstring GetOwnershipText();
    /// The study file extension, "t3s".
    static QString GetStudyExtension();
    /// The type tag of the study extension from StudyTypes (0 when missing).
    std::uint32_t GetStudyTypeTag() const;
    /// The study kinds this edition accepts: one pair, the study extension and its tag.
    std::vector<StudyFileType> GetStudyFileTypes() const;
    /// The default skin (3, moon).
    static int GetDefaultLayout();
    /// The first marker colour of the DICOM slice view.
    static QColor GetMarkerColor1();
    /// The second marker colour of the DICOM slice view.
    static QColor GetMarkerColor2();
    /// Whether the Skin menu offers dark.
    static bool IsDarkSkinEnabled();
    /// Whether the Skin menu offers light.
    static bool IsLightSkinEnabled();
    /// Whether the Skin menu offers beige.
    static bool IsBeigeSkinEnabled();
    /// Whether the Skin menu offers moon.
    static bool IsMoonSkinEnabled();
    /// Whether the Skin menu offers grey.
    static bool IsGreySkinEnabled();
    /// Whether CD and ISO containers are offered.
    static bool IsCdIsoEnabled();
    /// Whether this is a test build (beta warning at start-up).
    static bool IsTestBuild();
    /// Whether bitmap studies are enabled.
    static bool IsBitmapStudyEnabled();
    /// Whether bone-level offsets are written into the implants library.
    static bool IsBoneLevelOffsetEnabled();

    // ---- Values never stored in the settings file ----

    int VersionMajor = 0;
    int VersionMinor = 0;
    int VersionBuild = 0;
    int VersionRevision = 0;

    std::map<std::string, std::uint32_t> StudyTypes; ///< study extension -> type tag
    std::map<int, int> ArchLinks;                    ///< arch form -> form switched with it
    QColor cardFilledColor;
    QColor cardNotFilledColor;
    QColor cardPartlyFilledColor;
    QColor cardNotApplicableColor;
    int ToothDescriptionFormat = 0;
    std::unique_ptr<QTranslator> Translator;   ///< the program's translations
    std::unique_ptr<QTranslator> QtTranslator; ///< Qt's own translations

    // ---- Stored values (see Settings_Defaults.cpp for their defaults) ----

    int DecimalSeparator = 0;
    bool ShowInfoAboutNewVersion = false;
    bool AppendNameInPictureDialog = false;
    unsigned int MaxPicturesWidth = 0;
    unsigned int MaxPicturesHeight = 0;
    bool DoNotCropPictures = false;
    bool DoNotApplyForRTG = false;
    bool DoFrontMeasurement = false;
    float OffsetStep = 0.0f;
    int EyesDistanceInStereoMode = 0;
    std::uint8_t MaximumRedColorInStereoMode = 0;
    std::uint8_t MaximumCyanColorInStereoMode = 0;
    unsigned int InitialSagitalViewRotation = 0;
    bool AllowOnly1Copy = false;
    bool AllowModCustomWidget = false;
    std::wstring ImagePath;
    std::wstring ExportImagePath;
    bool StartCustomWidget = false;
    bool AutoRotateModelBracket = false;
    bool ShowNameCephalometryPoint = false;
    bool ShowHelpCephalometryPicture = false;
    bool ShowBracketsInArchTab = false;
    bool ShowGridAtStartup = false;
    bool ShowRuler = false;
    bool ShowCoordinate = false;
    bool ExportToXml = false;
    bool ExportOcclusionToXml = false;
    bool DisplayPlanesAtTheEndOfTheMeasurements = false;
    bool CreateParIndexSegments = false;
    bool DisableUpdate = false;
    bool ShowShiningModel = false;
    bool UseFullImageThickness = false;
    bool ShowImplantsOutlineOnly = false;
    bool MoveAndRotateImplantsIn3DView = false;
    bool ShowImportDICOMInformationDialog = false;
    bool ShowTips = false;
    int ConeSize = 0;
    bool GridXY = false;
    bool GridYZ = false;
    bool GridZX = false;
    float XPosGrid = 0.0f;
    float YPosGrid = 0.0f;
    float ZPosGrid = 0.0f;
    float XRotGrid = 0.0f;
    float YRotGrid = 0.0f;
    float ZRotGrid = 0.0f;
    bool AllowEditTabs = false;
    float RotationStep = 0.0f;
    float TranslationStep = 0.0f;
    float SafetyZoneSize = 0.0f;
    int SharpenFactor = 0;
    bool Show3DObjectsOutlineAnd2DProjection = false;
    bool mpiVisualizationEnabled = false;
    bool FilterAdjustmentsColapse = false;
    int imageRangeStart = 0;
    int imageRangeEnd = 0;
    int volumeRangeStart = 0;
    int volumeRangeEnd = 0;
    bool rememberLogin = false;
    std::wstring rememberedLogin;
    bool UseUserPictureTag1 = false;
    std::wstring UserPictureTag1;
    bool UseUserPictureTag2 = false;
    std::wstring UserPictureTag2;
    bool UseUserPictureTag3 = false;
    std::wstring UserPictureTag3;
    bool UseUserPictureTag4 = false;
    std::wstring UserPictureTag4;
    bool UseUserPictureTag5 = false;
    std::wstring UserPictureTag5;
    float SleevesCylinderHeight = 0.0f;
    float SingleSleevesDiameter = 0.0f;
    float DoubleSleevesDiameter = 0.0f;
    float SleevesHeightAboveImplant = 0.0f;
    float SoftTissueMovementMultiplier = 0.0f;
    std::wstring DicomReportLocation;
    bool AlignViewWhenImplantMoved = false;
    bool CreateWaferSlope = false;
    bool RememberAccount = false;
    std::wstring AccountEmail;
    /// The production web service's SOAP address (HTTPS).
    std::wstring WebServiceAddress;
    static constexpr const wchar_t* kDefaultWebServiceAddress = L"https://services.velistra3d.com/ws/ZYMApi?wsdl";
    /// Certificate file (PEM) the web service's certificate must chain to; empty: the system's.
    std::wstring WebServiceCaFile;
    std::uint16_t AirwayMinFilterValue = 0;
    std::uint16_t AirwayMaxFilterValue = 0;
    Tovo::Math::VectorD Import3DRotation;
    /// Codec of 8-bit text in files (stored only when it differs from the default).
    std::string TextCodec;
    /// Key with which older settings files obfuscated the account password; used only to read
    /// such files (may be given in the file, never written).
    std::string LegacyPasswordKey;
    /// XOR key of the compressed bytes of STLX files (byte i with key byte i mod 16). Every
    /// STLX writer and the receiving service share it; it obscures the data, it protects nothing.
    /// Stored only when it differs from the default.
    std::array<std::uint8_t, 16> StlxScrambleKey{};
    /// The STLX key that files have always been written with.
    static constexpr std::array<std::uint8_t, 16> kDefaultStlxScrambleKey = {
        0x5A, 0x3C, 0x96, 0xE1, 0x27, 0x8D, 0x4B, 0xF0, 0x19, 0xC6, 0x72, 0xAD, 0x3E, 0x85, 0xD4, 0x6B};

    /// XOR table of the names and bytes of the implant and scan-body library archives (byte k of
    /// a run with table byte k mod 16). It only obscures the files, it protects nothing; a
    /// library file opens only with the table it was written with. Stored only when it differs
    /// from the default.
    std::array<std::uint8_t, 16> ArchiveScrambleKey{};
    /// The archive table that library files have always been written with.
    static constexpr std::array<std::uint8_t, 16> kDefaultArchiveScrambleKey = {
        0xA7, 0x1E, 0x5C, 0x93, 0x2B, 0xF4, 0x68, 0x0D, 0xC1, 0x7A, 0x36, 0xE9, 0x52, 0xBF, 0x04, 0x8E};

    std::map<int, Tovo::Math::Color> Colors;
    std::map<int, int> Thickness;
    std::map<int, int> PlanesSize;
    std::map<int, bool> Arches;
    std::map<int, double> PivotMeasurements;

    PathChoice OpenPath;
    PathChoice UpdatePath;
    std::vector<int> Tabs;
    int Layout = 0;
    std::array<std::wstring, 4> LastOpenedModels;
    std::wstring DatabaseServer;
    UploadServerAccount UploadServer;
    FeedbackServerAccount FeedbackServer;
    bool ResetSoftwareGUI = false;
    std::wstring WorkingDirectory;
    std::map<int, Shortcut> Shortcuts;
    std::vector<GradientStop> AirwayGradient;
    int Language = 0;

private:
    struct DefaultsOnly {};
    Settings(DefaultsOnly, const std::wstring& dataRoot, const std::wstring& userDataRoot, int layout);
    void SetInitialDefaults();
    std::wstring DataFolder(const wchar_t* name) const;

    void ReadGeneral(const QDomElement& section);
    void ReadTables(const QDomElement& root);
    void ReadLists(const QDomElement& root);
    void WriteGeneral(QXmlStreamWriter& xml) const;
    void WriteTables(QXmlStreamWriter& xml) const;
    void WriteLists(QXmlStreamWriter& xml) const;

    /// The secrets, in the order of their keys in the secret store.
    enum Secret { AccountPassword, SmsApiLogin, SmsApiPass, UploadServerPassword, FeedbackServerPassword, SecretCount };
    /// One secret as this store knows it.
    struct SecretSlot
    {
        std::wstring Value;            ///< the secret, once Known
        bool Known = false;            ///< read from the secret store, or set since
        std::optional<QString> Stored; ///< what the secret store holds, once read or written
    };
    /// The secret, read from the secret store on first use.
    std::wstring SecretValue(Secret secret) const;
    /// Replaces the secret in memory; the secret store gets it at the next Save.
    void SetSecretValue(Secret secret, const std::wstring& value);
    /// Takes a secret that an older settings file held into the secret store at once.
    void MigrateSecret(Secret secret, const std::wstring& value);
    /// Hands the secrets set since they were read or stored to the secret store.
    void SaveSecrets();
    /// The clear password of an older file's obfuscated "AccountPassword".
    std::wstring DecodeLegacyPassword(const QString& stored) const;

    std::wstring m_DataRoot;
    std::wstring m_UserDataRoot;
    /// The secrets by Secret; filled as they are first asked for.
    mutable std::array<SecretSlot, SecretCount> m_Secrets;
};

} // namespace Tovo::ApplicationSettings
