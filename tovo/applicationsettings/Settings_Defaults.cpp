#include "tovo/applicationsettings/Settings.h"

#include "tovo/utils/StringUtils.h"

#include <QCoreApplication>

namespace Tovo::ApplicationSettings {

namespace {

// A key of this program's own, used only to read passwords that older settings files kept
// obfuscated with it.
constexpr char kLegacyPasswordKey[] = "q7R#vL2@xW9!mK4$tZ8%pN3&hB6*cJ";
static_assert(sizeof(kLegacyPasswordKey) - 1 == 30, "the legacy key has 30 characters");

struct ColorRow
{
    int index;
    int r, g, b;
};

// Colours that do not depend on the skin (0, 1 and 27 come from SkinColor).
constexpr ColorRow kColors[] = {
    {2, 127, 127, 255}, {3, 0, 0, 178},     {4, 127, 255, 127}, {5, 0, 76, 0},
    {6, 0, 0, 255},     {7, 255, 0, 0},     {8, 255, 1, 3},     {9, 0, 110, 254},
    {10, 255, 0, 240},  {11, 0, 110, 254},  {12, 255, 0, 240},  {13, 0, 0, 192},
    {14, 192, 0, 0},    {15, 0, 0, 192},    {16, 192, 0, 0},    {17, 0, 0, 192},
    {18, 192, 0, 0},    {19, 255, 0, 0},    {20, 0, 0, 255},    {21, 0, 255, 0},
    {22, 20, 152, 69},  {23, 0, 0, 0},      {24, 0, 0, 0},      {25, 145, 48, 48},
    {26, 255, 255, 76}, {28, 255, 0, 0}};

constexpr int kThickness[][2] = {{2, 2},  {3, 3},  {4, 2},  {5, 3},  {6, 2},  {8, 2},
                                 {9, 1},  {10, 1}, {11, 1}, {12, 1}, {20, 2}, {21, 2},
                                 {23, 1}, {24, 1}, {28, 2}, {29, 2}, {30, 2}};

constexpr int kPlaneSizes[][2] = {{3, 2}, {5, 2}};

constexpr int kArchLinks[][2] = {
    {1, 33},  {2, 34},  {4, 37},  {5, 38},  {6, 39},  {7, 40},  {8, 41},  {9, 42},  {10, 43},
    {12, 44}, {13, 45}, {15, 46}, {16, 47}, {17, 48}, {21, 49}, {22, 50}, {23, 51}, {24, 52},
    {25, 53}, {26, 54}, {27, 55}, {28, 56}, {29, 57}, {30, 58}, {65, 61}, {64, 60}, {63, 59},
    {66, 62}, {33, 1},  {34, 2},  {35, 3},  {37, 4},  {36, 5},  {39, 6},  {40, 7},  {41, 8},
    {42, 9},  {43, 10}, {44, 12}, {45, 13}, {46, 15}, {47, 16}, {48, 17}, {49, 21}, {50, 22},
    {51, 23}, {52, 24}, {53, 25}, {54, 26}, {55, 27}, {56, 28}, {57, 29}, {58, 30}, {61, 65},
    {60, 64}, {59, 63}, {62, 66}, {71, 72}, {73, 74}, {75, 76}, {77, 78}, {79, 80}, {81, 82},
    {83, 84}, {85, 86}, {98, 99}};

// Pivot measurements of the upper and lower teeth 0-6 and 16-22; the same value serves the
// tooth eight places further on. Third molars have no row.
constexpr struct
{
    int tooth;
    double value;
} kPivots[] = {{0, 1.69},  {1, 1.7},   {2, 1.91},  {3, 1.77},  {4, 1.81},
               {5, 1.92},  {6, 1.89},  {16, 1.68}, {17, 1.8},  {18, 1.74},
               {19, 2.01}, {20, 2.06}, {21, 2.11}, {22, 2.14}};

Tovo::Math::Color ColorFrom255(int r, int g, int b)
{
    Tovo::Math::Color color(1.0f, 1.0f, 1.0f, 1.0f);
    color.SetRGB255(r, g, b);
    return color;
}

} // namespace

std::array<int, 3> Settings::SkinColor(int index, int layout)
{
    const bool darkBackground = layout == 0 || (layout >= 2 && layout <= 5);
    switch (index) {
    case 0:
        return darkBackground ? std::array<int, 3>{0, 0, 0} : std::array<int, 3>{127, 127, 127};
    case 1:
        return darkBackground ? std::array<int, 3>{127, 127, 127} : std::array<int, 3>{0, 0, 0};
    default:
        if (layout == 0)
            return {202, 50, 129};
        if (layout >= 2 && layout <= 5)
            return {255, 204, 0};
        return {226, 220, 188};
    }
}

void Settings::SetDefaults()
{
    DecimalSeparator = 0;
    MaxPicturesWidth = 1920;
    MaxPicturesHeight = 1920;
    DoNotCropPictures = false;
    DoNotApplyForRTG = true;
    DoFrontMeasurement = false;
    EyesDistanceInStereoMode = 60;
    MaximumRedColorInStereoMode = 255;
    MaximumCyanColorInStereoMode = 255;
    InitialSagitalViewRotation = 0;
    AllowOnly1Copy = false;
    AllowModCustomWidget = true;
    StartCustomWidget = false;
    AutoRotateModelBracket = false;
    ShowNameCephalometryPoint = true;
    ShowHelpCephalometryPicture = true;
    ShowBracketsInArchTab = true;
    ShowGridAtStartup = false;
    ShowRuler = true;
    ShowCoordinate = true;
    ExportToXml = false;
    ExportOcclusionToXml = false;
    DisplayPlanesAtTheEndOfTheMeasurements = true;
    CreateParIndexSegments = false;
    DisableUpdate = false;
    ShowShiningModel = true;
    UseFullImageThickness = false;
    ShowImplantsOutlineOnly = false;
    MoveAndRotateImplantsIn3DView = false;
    ShowImportDICOMInformationDialog = true;
    ShowTips = false;
    OffsetStep = 0.05f;
    ConeSize = 3;
    CreateWaferSlope = false;
    OpenPath.Enabled = false;
    UpdatePath.Enabled = false;
    ResetSoftwareGUI = false;
    WorkingDirectory.clear();

    SetDefaultColors(Layout);
    SetDefaultThicknesses();
    SetDefaultPlaneSizes();
    SetDefaultArches();
    SetDefaultPivotMeasurements();

    GridXY = false;
    GridYZ = false;
    GridZX = true;
    XRotGrid = 0.0f;
    YRotGrid = 0.0f;
    ZRotGrid = 0.0f;
    XPosGrid = 0.0f;
    AllowEditTabs = false;
    AppendNameInPictureDialog = false;
    ShowInfoAboutNewVersion = true;
    RotationStep = 0.1f;
    TranslationStep = 1.0f;
    SafetyZoneSize = 1.5f;
    Show3DObjectsOutlineAnd2DProjection = false;
    mpiVisualizationEnabled = false;
    ToothDescriptionFormat = 1;
    imageRangeStart = -1024;
    imageRangeEnd = 7000;
    volumeRangeStart = 700;
    volumeRangeEnd = 7000;
    FilterAdjustmentsColapse = false;
    SharpenFactor = 3;
    rememberLogin = false;
    UseUserPictureTag1 = true;
    UseUserPictureTag2 = false;
    UseUserPictureTag3 = false;
    UseUserPictureTag4 = false;
    UseUserPictureTag5 = false;
    UserPictureTag1 = QCoreApplication::translate("QLabel", "Set_Me_In_Settings").toStdWString();
    UserPictureTag2.clear();
    UserPictureTag3.clear();
    UserPictureTag4.clear();
    UserPictureTag5.clear();
    SleevesCylinderHeight = 6.0f;
    SingleSleevesDiameter = 6.0f;
    DoubleSleevesDiameter = 2.2f;
    SleevesHeightAboveImplant = 6.0f;
    SoftTissueMovementMultiplier = 1.0f;
    DicomReportLocation = GetDicomPrintFolder();
    AlignViewWhenImplantMoved = true;
    RememberAccount = false;
    TextCodec = Tovo::Utils::StringUtils::kDefault8BitCodec;
    LegacyPasswordKey = kLegacyPasswordKey;
    StlxScrambleKey = kDefaultStlxScrambleKey;
    ArchiveScrambleKey = kDefaultArchiveScrambleKey;
    SetAccountPassword(std::wstring());
    AccountEmail.clear();
}

void Settings::SetDefaultColors(int layout)
{
    Colors.clear();
    for (const int index : {0, 1, 27}) {
        const std::array<int, 3> rgb = SkinColor(index, layout);
        Colors[index] = ColorFrom255(rgb[0], rgb[1], rgb[2]);
    }
    for (const ColorRow& row : kColors)
        Colors[row.index] = ColorFrom255(row.r, row.g, row.b);
}

void Settings::SetDefaultThicknesses()
{
    Thickness.clear();
    for (const auto& row : kThickness)
        Thickness[row[0]] = row[1];
}

void Settings::SetDefaultPlaneSizes()
{
    PlanesSize.clear();
    for (const auto& row : kPlaneSizes)
        PlanesSize[row[0]] = row[1];
}

void Settings::SetDefaultArches()
{
    Arches.clear();
    for (int form = 1; form <= 100; ++form)
        if (form != 11 && form != 31 && form != 32 && form != 90)
            Arches[form] = true;
    ArchLinks.clear();
    for (const auto& row : kArchLinks)
        ArchLinks[row[0]] = row[1];
}

void Settings::SetDefaultPivotMeasurements()
{
    PivotMeasurements.clear();
    for (const auto& row : kPivots) {
        PivotMeasurements[row.tooth] = row.value;
        PivotMeasurements[row.tooth + 8] = row.value;
    }
}

} // namespace Tovo::ApplicationSettings
