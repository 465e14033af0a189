// The settings file: its tree, the text form of values, reading odd hand-edited files and
// keeping a damaged file aside.
#include "SettingsFixture.h"

#include "tests/support/TestSupport.h"

#include <functional>

namespace {

using Tovo::ApplicationSettings::Settings;
using Tovo::Test::SettingsFixture;

// Lets xmllint and Python read the saved file, so that an error shared by the store's own writer
// and reader cannot hide. Both programs must be installed where the tests run.
class SettingsFile : public SettingsFixture
{
protected:
    /// xmllint's answer to an XPath expression on the settings file.
    QString XPath(const QString& expression) const
    {
        // The expression is evaluated on the file as it is on disk, so a store has to be saved
        // first. Trimming removes the line end xmllint prints, and with it any blanks at the ends
        // of the value itself.
        QByteArray out;
        const int code = Tovo::Test::RunProgram(
            QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, FilePath()}, &out);
        // A failed run gives a marker text instead of an empty one, because an empty text is a
        // valid answer for an empty attribute.
        return code == 0 ? QString::fromUtf8(out).trimmed() : QStringLiteral("<xmllint failed>");
    }

    // Only parses the file. Without a validation option the DOCTYPE line is not checked against
    // any rules.
    bool WellFormed() const
    {
        return Tovo::Test::RunProgram(QStringLiteral("xmllint"),
                                      {QStringLiteral("--noout"), FilePath()}) == 0;
    }

    /// Python's reading of the tree: root tag, the root's children, the General children.
    QStringList PythonTree() const
    {
        // Prints three lines, and the split leaves an empty fourth item after the last line end.
        // If Python cannot parse the file nothing is printed and the list has a single empty item,
        // so callers check the size before they index.
        const QString script = QStringLiteral(
            "import sys, xml.etree.ElementTree as ET\n"
            "root = ET.parse(sys.argv[1]).getroot()\n"
            "print(root.tag)\n"
            "print(' '.join(c.tag for c in root))\n"
            "print(' '.join(c.tag for c in root.find('General')))\n");
        QByteArray out;
        Tovo::Test::RunProgram(Tovo::Test::SystemPython(),
                               {QStringLiteral("-c"), script, FilePath()}, &out);
        return QString::fromUtf8(out).split(QLatin1Char('\n'));
    }
};

// The names joined by single blanks, exactly as PythonTree prints them. Each part but the last
// must end with a blank, or two names would run together. A setting that is written by default has
// to be added here at its place in the file.
const char* const kGeneralOrder =
    "DecimalSeparator ShowInfoAboutNewVersion AppendNameInPictureDialog MaxPicturesWidth "
    "DoNotCropPictures DoNotApplyForRTG DoFrontMeasurement OffsetStep MaxPicturesHeight "
    "EyesDistanceInStereoMode MaximumRedColorInStereoMode MaximumCyanColorInStereoMode "
    "InitialSagitalViewRotation AllowOnly1Copy AllowModCustomWidget ImagePath ExportImagePath "
    "StartCustomWidget AutoRotateModelBracket ShowNameCephalometryPoint "
    "ShowHelpCephalometryPicture ShowBracketsInArchTab ShowGridAtStartup ShowRuler "
    "ShowCoordinate ExportToXml ExportOcclusionToXml DisplayPlanesAtTheEndOfTheMeasurements "
    "CreateParIndexSegments DisableUpdate ShowShiningModel UseFullImageThickness "
    "ShowImplantsOutlineOnly MoveAndRotateImplantsIn3DView ShowImportDICOMInformationDialog "
    "ShowTips ConeSize GridXY GridYZ GridZX XPosGrid YPosGrid ZPosGrid XRotGrid YRotGrid "
    "ZRotGrid AllowEditTabs RotationStep TranslationStep SafetyZoneSize SharpenFactor "
    "Show3DObjectsOutlineAnd2DProjection mpiVisualizationEnabled FilterAdjustmentsColapse "
    "imageRangeStart imageRangeEnd volumeRangeStart volumeRangeEnd rememberLogin "
    "rememberedLogin UseUserPictureTag1 UserPictureTag1 UseUserPictureTag2 UserPictureTag2 "
    "UseUserPictureTag3 UserPictureTag3 UseUserPictureTag4 UserPictureTag4 UseUserPictureTag5 "
    "UserPictureTag5 SleevesCylinderHeight SingleSleevesDiameter DoubleSleevesDiameter "
    "SleevesHeightAboveImplant SoftTissueMovementMultiplier DicomReportLocation "
    "AlignViewWhenImplantMoved CreateWaferSlope RememberAccount AccountEmail "
    "AirwayMinFilterValue AirwayMaxFilterValue Import3DRotation";

// Pins the complete default file: its head, the order of its sections and General entries, and
// sample values from every group. A changed default or a new entry is expected to fail here.
TEST_F(SettingsFile, FirstSaveWritesTheWholeDefaultTree)
{
    auto store = MakeStore();
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(WellFormed());

    const QByteArray text = ReadFile();
    // The head is compared as bytes because a parser would not show the indentation, one blank for
    // each level.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE settings>\n"
                                "<ApplicationSettings>\n <General>\n  <DecimalSeparator Value=\"0\"/>\n"))
        << text.left(200).toStdString();
    EXPECT_FALSE(text.contains('\r'));

    const QStringList tree = PythonTree();
    // Stops the test before the indexing below when Python gave no usable answer.
    ASSERT_GE(tree.size(), 3);
    EXPECT_EQ(tree[0], QStringLiteral("ApplicationSettings"));
    EXPECT_EQ(tree[1], QStringLiteral("General Colors Thickness PlanesSize Arches PivotMeasurements "
                                      "Paths Tabs Layout LastOpenedModels ResetSoftwareGUI "
                                      "Shortcuts AirwayGradient Language"));
    EXPECT_EQ(tree[2], QLatin1String(kGeneralOrder));

    // Counts catch an entry added to or lost from a group, and the strings catch its form. 0.05
    // must not appear as the longer digits of the widened float, and a colour is one decimal
    // number, 52479 being 0x00CCFF. The last row lists entries that are left out while they hold
    // their defaults.
    const std::pair<const char*, const char*> values[] = {
        {"count(//Shortcut)", "92"},
        {"count(//Colors/*)", "29"},
        {"count(//Thickness/*)", "17"},
        {"count(//Arches/*)", "96"},
        {"count(//PivotMeasurements/*)", "28"},
        {"count(//Model)", "0"},
        {"count(//Tab)", "0"},
        {"count(//AirwayGradientStop)", "2"},
        {"string(//OffsetStep/@Value)", "0.05"},
        {"string(//RotationStep/@Value)", "0.1"},
        {"string(//SafetyZoneSize/@Value)", "1.5"},
        {"string(//DoubleSleevesDiameter/@Value)", "2.2"},
        {"string(//imageRangeStart/@Value)", "-1024"},
        {"string(//MaxPicturesWidth/@Value)", "1920"},
        {"string(//AirwayMinFilterValue/@Value)", "31568"},
        {"string(//Import3DRotation/@X)", "0"},
        {"string(//UserPictureTag1/@Value)", "Set_Me_In_Settings"},
        {"string(//Color_27/@Value)", "52479"},
        {"string(//Color_27/@Index)", "27"},
        {"string(//Color_0/@Value)", "0"},
        {"string(//Thickness_3/@Value)", "3"},
        {"string(//PlaneSize_5/@Value)", "2"},
        {"string(//Arches_1/@Value)", "1"},
        {"string(//Pivot_6/@Value)", "1.89"},
        {"string(//OpenPath/@Value)", "0"},
        {"string(//UpdatePath/@Path)", ""},
        {"string(/ApplicationSettings/Layout/@Value)", "3"},
        {"string(/ApplicationSettings/Language/@Value)", "1"},
        {"string(//Shortcut[@Index='0']/@Value)", "Ctrl+O"},
        {"string(//Shortcut[@Index='10']/@Membership)", "2"},
        {"count(//Shortcut[@Index='13'])", "0"},
        {"string(//AirwayGradientStop[1]/@Value)", "100"},
        {"string(//AirwayGradientStop[1]/@R)", "1"},
        {"string(//AirwayGradientStop[2]/@G)", "1"},
        {"count(//DatabaseServer | //WorkingDirectory | //SmsApiLogin | //SmsApiPass | "
         "//AccountPassword | //TextCodec)",
         "0"},
    };
    for (const auto& [expression, expected] : values)
        EXPECT_EQ(XPath(QLatin1String(expression)), QLatin1String(expected)) << expression;
    // This default is built from the fixture's own folder, so it cannot stand in the table of
    // fixed texts.
    EXPECT_EQ(XPath(QStringLiteral("string(//DicomReportLocation/@Value)")),
              ApplicationFolder() + QStringLiteral("/dicomprint/"));
}

// Compares whole files rather than single members, so a value that is lost, reordered or formatted
// differently on the second save shows up without a check of its own.
TEST_F(SettingsFile, SaveLoadSaveGivesTheSameBytes)
{
    {
        auto store = MakeStore();
        ASSERT_TRUE(store->Save());
    }
    const QByteArray defaults = ReadFile();
    {
        // MakeStore hands out a store that has already read the file, so this save writes values
        // that went through the reader.
        auto store = MakeStore();
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(ReadFile(), defaults);

    // Every kind of value away from its default, with text the writer has to escape.
    {
        auto store = MakeStore();
        // A parser turns a plain line end or tab inside an attribute into a blank, so these two
        // survive only if they are written as character references.
        store->ImagePath = L"/data/\u0141\u00f3d\u017a & <x> \"q\" 'a'\n\ttab";
        store->OffsetStep = 1.0e-5f;
        // More digits than the general format's six. The number read back may differ from this
        // one, but it has to print as the same text.
        store->SafetyZoneSize = 123456789.0f;
        store->MaximumRedColorInStereoMode = 7;
        store->imageRangeStart = -32768;
        store->MaxPicturesWidth = 0;
        // Covers a fraction, a negative whole number and a value small enough to need an exponent.
        store->Import3DRotation = Tovo::Math::VectorD(1.5, -90, 1e-7);
        store->Colors[3].SetRGB255(1, 2, 3);
        store->Thickness[2] = 9;
        store->Arches[1] = false;
        store->PivotMeasurements[0] = 2.125;
        // The last character lies beyond the 16-bit range: it is a surrogate pair in a QString but
        // a single wchar_t on Linux, so the conversion has to handle both.
        store->OpenPath = {true, L"/open \U0001F600"};
        store->UpdatePath = {false, L"/update"};
        // A repeated and a negative entry show that the list is kept as it is, neither sorted nor
        // made unique.
        store->Tabs = {3, -1, 3};
        store->Layout = 5;
        // The empty slots 0 and 2 are not written, so the paths in 1 and 3 find their places again
        // only through their stored index.
        store->LastOpenedModels = {L"", L"/m1.stl", L"", L"/m3.stl"};
        store->DatabaseServer = L"db.local";
        store->ResetSoftwareGUI = true;
        store->WorkingDirectory = L"/work";
        store->Shortcuts[0] = {QStringLiteral("Ctrl+Shift+O"), 2};
        // Index 13 is absent from the default file. With this membership it is written, which
        // raises the shortcut count from 92 to 93.
        store->Shortcuts[13] = {QStringLiteral("Ctrl+M"), 0};
        // One stop takes the place of the two default ones. Its colour parts are exact binary
        // fractions, so they do not change on the way through decimal text.
        store->AirwayGradient = {{-5, Tovo::Math::Color(0.25f, 0.5f, 0.125f, 1.0f)}};
        store->Language = 14;
        store->TextCodec = "ISO-8859-2";
        ASSERT_TRUE(store->Save());
    }
    ASSERT_TRUE(WellFormed());
    const QByteArray changed = ReadFile();
    // xmllint undoes the escapes on its own, which shows that they are valid XML and not merely
    // something the store's reader accepts.
    EXPECT_EQ(XPath(QStringLiteral("string(//ImagePath/@Value)")),
              QString::fromStdWString(L"/data/\u0141\u00f3d\u017a & <x> \"q\" 'a'\n\ttab"));
    EXPECT_EQ(XPath(QStringLiteral("count(//Shortcut)")), QStringLiteral("93"));
    {
        // These members are samples to point at the cause. The comparison of bytes after the next
        // save covers the rest.
        auto store = MakeStore();
        EXPECT_EQ(store->ImagePath, L"/data/\u0141\u00f3d\u017a & <x> \"q\" 'a'\n\ttab");
        EXPECT_EQ(store->OpenPath.Path, L"/open \U0001F600");
        EXPECT_EQ(store->Tabs, (std::vector<int>{3, -1, 3}));
        EXPECT_EQ(store->TextCodec, "ISO-8859-2");
        EXPECT_EQ(store->LastOpenedModels[3], L"/m3.stl");
        ASSERT_TRUE(store->Save());
    }
    EXPECT_EQ(ReadFile(), changed);
}

// Each row is loaded alone over the defaults. A bad value may be clamped, wrapped, read as zero or
// ignored, depending on the setting. Layout 4 falls back to 3, while 5 and 9 are taken. A shortcut
// needs its Membership attribute, an unknown index such as 60 is dropped, and an empty value
// clears the shortcut.
TEST_F(SettingsFile, OddValuesLoadAsTheFileFormatSays)
{
    // Puts the elements inside the General section; the rows for other sections are passed as they
    // are.
    const auto general = [](const char* elements) {
        return QByteArray("<General>") + elements + "</General>";
    };
    // Some flags are true only for the exact text "1", others for any number equal to 1, such as
    // "01" or "+1". A missing attribute keeps the default. A repeated General entry is decided by
    // the last one, but a repeated Language by the first. Byte settings wrap: 300 - 256 = 44 and
    // -1 gives 255; the 16-bit one turns 65537 into 1. Whole numbers drop their fraction towards
    // zero, so -12.9 gives -12, and 1e300 stops at the largest int.
    const std::pair<QByteArray, std::function<bool(const Settings&)>> cases[] = {
        {general("<ShowRuler Value=\"true\"/>"), [](const Settings& s) { return !s.ShowRuler; }},
        {general("<ShowGridAtStartup Value=\"1\"/>"), [](const Settings& s) { return s.ShowGridAtStartup; }},
        {general("<ShowRuler Value=\" 1\"/>"), [](const Settings& s) { return !s.ShowRuler; }},
        {general("<ShowRuler/>"), [](const Settings& s) { return s.ShowRuler; }},
        {general("<showruler Value=\"0\"/>"), [](const Settings& s) { return s.ShowRuler; }},
        {general("<ShowRuler Value=\"0\"/><ShowRuler Value=\"1\"/>"), [](const Settings& s) { return s.ShowRuler; }},
        {general("<MaxPicturesWidth Value=\"-5\"/>"), [](const Settings& s) { return s.MaxPicturesWidth == 0; }},
        {general("<MaxPicturesWidth Value=\"abc\"/>"), [](const Settings& s) { return s.MaxPicturesWidth == 0; }},
        {general("<MaxPicturesHeight Value=\"4000\"/>"), [](const Settings& s) { return s.MaxPicturesHeight == 4000; }},
        {general("<ConeSize Value=\"-2\"/>"), [](const Settings& s) { return s.ConeSize == 0; }},
        {general("<EyesDistanceInStereoMode Value=\"-7\"/>"), [](const Settings& s) { return s.EyesDistanceInStereoMode == -7; }},
        {general("<EyesDistanceInStereoMode Value=\"x\"/>"), [](const Settings& s) { return s.EyesDistanceInStereoMode == 0; }},
        {general("<SharpenFactor Value=\"9\"/>"), [](const Settings& s) { return s.SharpenFactor == 5; }},
        {general("<SharpenFactor Value=\"-1\"/>"), [](const Settings& s) { return s.SharpenFactor == 0; }},
        {general("<MaximumRedColorInStereoMode Value=\"300\"/>"), [](const Settings& s) { return s.MaximumRedColorInStereoMode == 44; }},
        {general("<MaximumCyanColorInStereoMode Value=\"-1\"/>"), [](const Settings& s) { return s.MaximumCyanColorInStereoMode == 255; }},
        {general("<AirwayMaxFilterValue Value=\"65537\"/>"), [](const Settings& s) { return s.AirwayMaxFilterValue == 1; }},
        {general("<AirwayFilterValue Value=\"30000\"/>"), [](const Settings& s) { return s.AirwayMinFilterValue == 30000; }},
        {general("<UseUserPictureTag2 Value=\"01\"/>"), [](const Settings& s) { return s.UseUserPictureTag2; }},
        {general("<UseUserPictureTag1 Value=\"2\"/>"), [](const Settings& s) { return !s.UseUserPictureTag1; }},
        {general("<RememberAccount Value=\"+1\"/>"), [](const Settings& s) { return s.RememberAccount; }},
        {general("<imageRangeStart Value=\"12.9\"/>"), [](const Settings& s) { return s.imageRangeStart == 12; }},
        {general("<imageRangeEnd Value=\"-12.9\"/>"), [](const Settings& s) { return s.imageRangeEnd == -12; }},
        {general("<volumeRangeEnd Value=\"1e300\"/>"), [](const Settings& s) { return s.volumeRangeEnd == 2147483647; }},
        {general("<volumeRangeStart Value=\"abc\"/>"), [](const Settings& s) { return s.volumeRangeStart == 0; }},
        {general("<DecimalSeparator Value=\"2\"/>"), [](const Settings& s) { return s.DecimalSeparator == 0; }},
        {general("<DecimalSeparator Value=\"1\"/>"), [](const Settings& s) { return s.DecimalSeparator == 1; }},
        {general("<OffsetStep Value=\"abc\"/>"), [](const Settings& s) { return s.OffsetStep == 0.0f; }},
        {general("<OffsetStep Value=\"2.5e-1\"/>"), [](const Settings& s) { return s.OffsetStep == 0.25f; }},
        {general("<Import3DRotation X=\"1\" Y=\"2\"/>"), [](const Settings& s) { return s.Import3DRotation.x == 0.0; }},
        {general("<Import3DRotation X=\"1\" Y=\"2\" Z=\"q\"/>"), [](const Settings& s) {
             // All three attributes must be present: the row above lacks Z and changes nothing.
             // Here Z exists but is no number, so X and Y are taken and Z becomes 0.
             return s.Import3DRotation.x == 1.0 && s.Import3DRotation.y == 2.0 && s.Import3DRotation.z == 0.0; }},
        {general("<ImagePath Value=\"/p\"/>"), [](const Settings& s) { return s.ImagePath == L"/p"; }},
        {"<Colors><Color_29 Index=\"29\" Value=\"255\"/></Colors>", [](const Settings& s) {
             // An index outside the known colours is not added to the map, and GetColor answers
             // with its fallback, whose red is 127 of 255 instead of the file's 255.
             return s.Colors.count(29) == 0 && s.GetColor(29).r == 127.0f / 255.0f; }},
        {"<Colors><Color_6 Index=\"7\" Value=\"65535\"/></Colors>", [](const Settings& s) {
             // The Index attribute decides, not the element's name: colour 7 changes and colour 6
             // stays. 65535 is 0x00FFFF, and ToRGBA adds full opacity in the top byte. In the next
             // row the Index is missing, so its value is not applied.
             return s.Colors.at(7).ToRGBA() == 0xFF00FFFFu && s.Colors.at(6).ToRGB() == 0xFF0000u; }},
        {"<Colors><Color_2 Value=\"1\"/></Colors>", [](const Settings& s) { return s.Colors.at(2).ToRGB() == 0xFF7F7Fu; }},
        {"<Thickness><Thickness_7 Index=\"7\" Value=\"5\"/><Thickness_3 Index=\"3\" Value=\"6\"/></Thickness>",
         [](const Settings& s) { return s.GetThickness(7) == 2 && s.GetThickness(3) == 6; }},
        {"<Arches><Arches_5 Index=\"5\" Value=\"true\"/></Arches>", [](const Settings& s) { return !s.Arches.at(5); }},
        {"<PivotMeasurements><Pivot_7 Index=\"7\" Value=\"3\"/><Pivot_0 Index=\"0\" Value=\"2.5\"/></PivotMeasurements>",
         [](const Settings& s) { return s.GetPivotMeasurement(7) == 1.8 && s.GetPivotMeasurement(0) == 2.5; }},
        {"<Paths><OpenPath Value=\"1\" Path=\"/o\" ImagePath=\"/i\"/><UpdatePath Value=\"1\" Path=\"/u\"/></Paths>",
         [](const Settings& s) {
             // The OpenPath element can also carry an ImagePath, which ends up in the setting of
             // that name otherwise read from General.
             return s.OpenPath.Enabled && s.OpenPath.Path == L"/o" && s.ImagePath == L"/i" &&
                    s.UpdatePath.Enabled && s.UpdatePath.Path == L"/u" && s.GetOpenPath() == L"/o"; }},
        {"<Tabs><Tab Value=\"4\"/><Other Value=\"5\"/><Tab/><Tab Value=\"2\"/></Tabs>",
         [](const Settings& s) { return s.Tabs == std::vector<int>{4, 2}; }},
        {"<Layout Value=\"4\"/>", [](const Settings& s) { return s.Layout == 3; }},
        {"<Layout Value=\"5\"/>", [](const Settings& s) { return s.Layout == 5; }},
        {"<Layout Value=\"9\"/>", [](const Settings& s) { return s.Layout == 9 && s.Colors.at(0).ToRGB() == 0u; }},
        {"<LastOpenedModels><Model Index=\"3\" Path=\"/c\"/><Model Index=\"7\" Path=\"/x\"/>"
         "<Model Index=\"-1\" Path=\"/y\"/><Model Path=\"/z\"/></LastOpenedModels>",
         [](const Settings& s) { return s.LastOpenedModels == std::array<std::wstring, 4>{L"", L"", L"", L"/c"}; }},
        {"<WorkingDirectory Path=\"/w\"/><DatabaseServer Value=\"db\"/><ResetSoftwareGUI Value=\"1\"/>",
         [](const Settings& s) { return s.WorkingDirectory == L"/w" && s.DatabaseServer == L"db" && s.ResetSoftwareGUI; }},
        {"<Shortcuts><Shortcut Index=\"0\" Value=\"Ctrl+Shift+O\" Membership=\"0\"/></Shortcuts>",
         [](const Settings& s) { return s.GetShortcut(0) == QStringLiteral("Ctrl+Shift+O"); }},
        {"<Shortcuts><Shortcut Index=\"0\" Value=\"Ctrl+Shift+O\"/></Shortcuts>",
         [](const Settings& s) { return s.GetShortcut(0) == QStringLiteral("Ctrl+O"); }},
        {"<Shortcuts><Shortcut Index=\"60\" Value=\"Ctrl+J\" Membership=\"0\"/></Shortcuts>",
         [](const Settings& s) { return s.GetShortcut(60).isEmpty() && s.Shortcuts.count(60) == 0; }},
        {"<Shortcuts><Shortcut Index=\"1\" Value=\"\" Membership=\"7\"/></Shortcuts>",
         [](const Settings& s) { return s.GetShortcut(1).isEmpty() && s.Shortcuts.at(1).Membership == 7; }},
        {"<AirwayGradient><S Value=\"400\" R=\"0\" G=\"0\" B=\"1\"/><S Value=\"100\" R=\"1\" G=\"0\" B=\"0\"/>"
         "<S Value=\"100\" R=\"0\" G=\"1\" B=\"0\"/><S Value=\"50\" R=\"0\" G=\"1\"/></AirwayGradient>",
         [](const Settings& s) {
             // The stops are sorted by position, and two at the same position keep their file
             // order, red before green at 100. The stop at 50 has no B and is dropped, so three of
             // four remain. The file gives no alpha, and it becomes 1.
             return s.AirwayGradient.size() == 3 && s.AirwayGradient[0].Position == 100 &&
                    s.AirwayGradient[0].Color.r == 1.0f && s.AirwayGradient[1].Position == 100 &&
                    s.AirwayGradient[1].Color.g == 1.0f && s.AirwayGradient[2].Position == 400 &&
                    s.AirwayGradient[2].Color.a == 1.0f; }},
        {"<AirwayGradient/>", [](const Settings& s) { return s.AirwayGradient.empty(); }},
        {"<Language Value=\"0\"/>", [](const Settings& s) { return s.Language == 0; }},
        {"<Language Value=\"-3\"/>", [](const Settings& s) { return s.Language == 0; }},
        {"<Language Value=\"12\"/><Language Value=\"13\"/>", [](const Settings& s) { return s.Language == 12; }},
    };
    // The file has to be written before the store is made, since the store reads it while being
    // made.
    for (const auto& [sections, check] : cases) {
        SCOPED_TRACE(sections.toStdString());
        WriteSections(sections);
        auto store = MakeStore();
        EXPECT_TRUE(check(*store));
        // Odd values are no damage: the file must not be moved aside for them.
        EXPECT_FALSE(QFile::exists(FilePath() + QStringLiteral(".bad")));
    }
}

// Only the names of the sections count, not the root's. Language also stands before General here,
// the reverse of the written order.
TEST_F(SettingsFile, SectionsAreFoundUnderARootOfAnyName)
{
    WriteFile("<?xml version=\"1.0\"?><settings><Language Value=\"9\"/>"
              "<General><ShowTips Value=\"1\"/></General></settings>");
    auto store = MakeStore();
    EXPECT_EQ(store->Language, 9);
    EXPECT_TRUE(store->ShowTips);
}

// Membership 1 keeps a shortcut out of the file on the next save, while it still works for the
// store that read it.
TEST_F(SettingsFile, HiddenShortcutFromTheFileIsAppliedButNotWrittenBack)
{
    WriteSections("<Shortcuts><Shortcut Index=\"0\" Value=\"Ctrl+Shift+O\" Membership=\"1\"/>"
                  "<Shortcut Index=\"13\" Value=\"Ctrl+M\" Membership=\"2\"/></Shortcuts>");
    auto store = MakeStore();
    EXPECT_EQ(store->GetShortcut(0), QStringLiteral("Ctrl+Shift+O"));
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(XPath(QStringLiteral("count(//Shortcut[@Index='0'])")), QStringLiteral("0"));
    EXPECT_EQ(XPath(QStringLiteral("string(//Shortcut[@Index='13']/@Value)")), QStringLiteral("Ctrl+M"));
    // The default 92 less the hidden index 0, plus index 13, which is not among the defaults,
    // gives 92 again.
    EXPECT_EQ(XPath(QStringLiteral("count(//Shortcut)")), QStringLiteral("92"));

    // The save above left index 0 out of the file, so a store that reads it now finds nothing to
    // replace the default.
    auto next = MakeStore();
    EXPECT_EQ(next->GetShortcut(0), QStringLiteral("Ctrl+O")) << "back to its default";
    EXPECT_EQ(next->GetShortcut(13), QStringLiteral("Ctrl+M"));
}

// Goes through the three states one after another on the same file: untouched, changed, and set
// back.
TEST_F(SettingsFile, WebServiceEntriesAreWrittenOnlyWhenChanged)
{
    {
        auto store = MakeStore();
        EXPECT_EQ(store->WebServiceAddress, L"https://services.velistra3d.com/ws/ZYMApi?wsdl");
        ASSERT_TRUE(store->Save());
    }
    // The expression joins both names, so a count of 0 means that neither entry is present.
    EXPECT_EQ(XPath(QStringLiteral("count(//WebServiceAddress | //WebServiceCaFile)")), QStringLiteral("0"));
    {
        auto store = MakeStore();
        store->WebServiceAddress = L"https://soap.example.test:8443/ws/ZYMApi?wsdl";
        store->WebServiceCaFile = L"/etc/ssl/practice-ca.pem";
        ASSERT_TRUE(store->Save());
    }
    ASSERT_TRUE(WellFormed());
    EXPECT_EQ(XPath(QStringLiteral("string(/ApplicationSettings/General/WebServiceAddress/@Value)")),
              QStringLiteral("https://soap.example.test:8443/ws/ZYMApi?wsdl"));
    EXPECT_EQ(XPath(QStringLiteral("string(/ApplicationSettings/General/WebServiceCaFile/@Value)")),
              QStringLiteral("/etc/ssl/practice-ca.pem"));
    {
        auto store = MakeStore();
        EXPECT_EQ(store->WebServiceAddress, L"https://soap.example.test:8443/ws/ZYMApi?wsdl");
        EXPECT_EQ(store->WebServiceCaFile, L"/etc/ssl/practice-ca.pem");
        // Back at their defaults, the entries leave the file again.
        store->WebServiceAddress = L"https://services.velistra3d.com/ws/ZYMApi?wsdl";
        store->WebServiceCaFile.clear();
        ASSERT_TRUE(store->Save());
    }
    // Save compares with the defaults each time, so an entry that was in the file before does not
    // linger.
    EXPECT_EQ(XPath(QStringLiteral("count(//WebServiceAddress | //WebServiceCaFile)")), QStringLiteral("0"));
}

// Empty slots leave gaps that the file does not show, so each written path carries its slot
// number.
TEST_F(SettingsFile, OnlyUsedModelSlotsAreWritten)
{
    auto store = MakeStore();
    store->LastOpenedModels = {L"", L"/one.stl", L"", L"/three.stl"};
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(XPath(QStringLiteral("count(//Model)")), QStringLiteral("2"));
    // XPath counts elements from 1 while the slots count from 0: the first element here is slot 1
    // and the second is slot 3.
    EXPECT_EQ(XPath(QStringLiteral("string(//Model[1]/@Index)")), QStringLiteral("1"));
    EXPECT_EQ(XPath(QStringLiteral("string(//Model[2]/@Index)")), QStringLiteral("3"));
    EXPECT_EQ(XPath(QStringLiteral("string(//Model[2]/@Path)")), QStringLiteral("/three.stl"));
}

// The expected texts come from Python, so none of them is typed by hand. The values lie around the
// points where the format changes: 123456 stays as it is, 1234567 becomes 1.23457e+06, and
// 999999.5 rounds up to 1e+06.
TEST_F(SettingsFile, FloatsAreWrittenLikeTheCLibrariesGeneralFormat)
{
    // Python's "%g" is the C library's; the float is widened to double first, as the store does.
    const float values[] = {0.05f, 1e-5f, 0.0001f, 123456.0f, 1234567.0f, -2.5f,
                            100000.0f, 3.14159265f, 1e20f, -0.0f, 6.0f, 999999.5f,
                            0.000123456789f, 1.0f / 3.0f, 16777216.0f};
    auto store = MakeStore();
    QStringList expected;
    QStringList written;
    // One store is saved again for each value, and the file is read before the next value replaces
    // it.
    for (const float value : values) {
        store->OffsetStep = value;
        ASSERT_TRUE(store->Save());
        written << XPath(QStringLiteral("string(//OffsetStep/@Value)"));
        QByteArray out;
        // The float travels as the hexadecimal text of its four bytes, so no decimal conversion
        // can alter it on the way. The "<f" format reads them as little-endian, so the test
        // expects a machine with that byte order.
        Tovo::Test::RunProgram(
            Tovo::Test::SystemPython(),
            {QStringLiteral("-c"),
             QStringLiteral("import struct,sys; print('%g' % struct.unpack('<f', bytes.fromhex(sys.argv[1]))[0])"),
             QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(&value), 4).toHex())},
            &out);
        expected << QString::fromUtf8(out).trimmed();
    }
    // Comparing the joined lists shows all the values in a single failure message.
    EXPECT_EQ(written.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
}

// Characters that XML 1.0 forbids even as references are dropped on writing. Otherwise one of them
// in a path would make the whole file unreadable at the next start.
TEST_F(SettingsFile, TextThatXmlCannotHoldLeavesTheFileReadable)
{
    auto store = MakeStore();
    // The literal is split after each escape because b and c are hexadecimal digits too, and would
    // be read as part of the number before them.
    store->ImagePath = std::wstring(L"/a\x01" L"b\x1F" L"c") + wchar_t(0xFFFE) + L"d";
    store->ShowTips = true;
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(WellFormed());
    auto next = MakeStore();
    EXPECT_EQ(next->ImagePath, L"/abcd");
    // This flag shows that the rest of the file was still read.
    EXPECT_TRUE(next->ShowTips);
}

// The damaged file is moved, not copied: its content stays under the ".bad" name, the settings
// file itself is gone, and the store starts from its defaults.
TEST_F(SettingsFile, UnreadableFileIsKeptAsideAndDefaultsHold)
{
    QByteArray cut;
    {
        auto store = MakeStore();
        store->ShowTips = true;
        store->Language = 4;
        ASSERT_TRUE(store->Save());
        // Half of a real file, as an interrupted write might leave it. It holds values that differ
        // from the defaults, so anything taken over from the part that can be read could show
        // below.
        cut = ReadFile().left(ReadFile().size() / 2);
    }
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"not XML", QByteArray("Language=4\n")},
        {"cut off while written", cut},
        {"two roots", QByteArray("<a/><b/>")},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        const QString aside = FilePath() + QStringLiteral(".bad");
        // The aside file and the log of the previous round must go first, or the checks below
        // could pass on what that round left.
        QFile::remove(aside);
        QFile::remove(QString::fromStdWString(Tovo::Utils::GetLogFileName()));
        WriteFile(content);
        auto store = MakeStore();
        EXPECT_FALSE(store->ShowTips);
        // Two of the cases come from text with Language 4, so 1 means that the default was kept.
        EXPECT_EQ(store->Language, 1);
        EXPECT_FALSE(QFile::exists(FilePath()));
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), content);
        const QStringList lines = LogLines();
        // Exactly one line: the damage is reported, and reported once.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].contains(QStringLiteral("Settings::Load unreadable settings file")));
    }
}

// Save does not create its folder but returns false. The single line also shows that making a
// store where no settings file exists logs nothing.
TEST_F(SettingsFile, SaveIntoAMissingFolderFailsWithOneLogLine)
{
    Settings store((Root() + QStringLiteral("/missing")).toStdWString(), Root().toStdWString());
    EXPECT_FALSE(store.Save());
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Settings::Save cannot open")));
}

// Two saves cover both ways of writing, creating the file and replacing one that exists.
TEST_F(SettingsFile, SaveLeavesNoTemporaryFilesBehind)
{
    auto store = MakeStore();
    ASSERT_TRUE(store->Save());
    ASSERT_TRUE(store->Save());
    // Hidden entries are listed as well, because a temporary file may have a name that starts with
    // a dot.
    EXPECT_EQ(QDir(ApplicationFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Velistra3DSettings.xml")});
}

// A codec name is checked when it is read, and an unknown one is ignored instead of being stored
// for later use.
TEST_F(SettingsFile, UnknownTextCodecKeepsTheDefault)
{
    WriteSections("<General><TextCodec Value=\"No-Such-Codec\"/></General>");
    auto store = MakeStore();
    EXPECT_EQ(store->TextCodec, "Windows-1252");
    // The same entry with a known name is taken over, so the first result comes from the name and
    // not from the entry being ignored.
    WriteSections("<General><TextCodec Value=\"UTF-8\"/></General>");
    EXPECT_EQ(MakeStore()->TextCodec, "UTF-8");
}

} // namespace
