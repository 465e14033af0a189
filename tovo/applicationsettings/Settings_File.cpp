#include "tovo/applicationsettings/Settings.h"

#include "tovo/utils/Log.h"
#include "tovo/utils/StringUtils.h"

#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QTextCodec>
#include <QXmlStreamWriter>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <variant>

namespace Tovo::ApplicationSettings {

namespace {

// How a value of the "General" section is written and read.
enum class Form {
    Flag,             // "1"/"0"; only the exact text "1" reads as true
    FlagNumber,       // "1"/"0"; true when the text reads as the number 1 ("01" too)
    DecimalSeparator, // "1" for 1, else "0"; reads 1 only from "1"
    Int,              // decimal; non-numbers read as 0
    IntReadUnsigned,  // written as int, read as unsigned
    SharpenFactor,    // int limited to 0-5 after reading
    Range,            // written as int, read as a decimal number truncated toward zero
    Byte,             // decimal, read as int and cut to the low 8 bits
    Word,             // decimal, read as unsigned and cut to the low 16 bits
    Float,            // general format with 6 significant digits
    Text,
};

using Member = std::variant<bool Settings::*, int Settings::*, unsigned int Settings::*,
                            std::uint8_t Settings::*, std::uint16_t Settings::*,
                            float Settings::*, std::wstring Settings::*>;

struct GeneralKey
{
    const char* name;
    Form form;
    Member member;
};

using S = Settings;

// The "General" section in the order it is written. "AccountPassword" and "Import3DRotation"
// are handled apart.
const GeneralKey kGeneral[] = {
    {"DecimalSeparator", Form::DecimalSeparator, &S::DecimalSeparator},
    {"ShowInfoAboutNewVersion", Form::Flag, &S::ShowInfoAboutNewVersion},
    {"AppendNameInPictureDialog", Form::Flag, &S::AppendNameInPictureDialog},
    {"MaxPicturesWidth", Form::IntReadUnsigned, &S::MaxPicturesWidth},
    {"DoNotCropPictures", Form::Flag, &S::DoNotCropPictures},
    {"DoNotApplyForRTG", Form::Flag, &S::DoNotApplyForRTG},
    {"DoFrontMeasurement", Form::Flag, &S::DoFrontMeasurement},
    {"OffsetStep", Form::Float, &S::OffsetStep},
    {"MaxPicturesHeight", Form::IntReadUnsigned, &S::MaxPicturesHeight},
    {"EyesDistanceInStereoMode", Form::Int, &S::EyesDistanceInStereoMode},
    {"MaximumRedColorInStereoMode", Form::Byte, &S::MaximumRedColorInStereoMode},
    {"MaximumCyanColorInStereoMode", Form::Byte, &S::MaximumCyanColorInStereoMode},
    {"InitialSagitalViewRotation", Form::IntReadUnsigned, &S::InitialSagitalViewRotation},
    {"AllowOnly1Copy", Form::Flag, &S::AllowOnly1Copy},
    {"AllowModCustomWidget", Form::Flag, &S::AllowModCustomWidget},
    {"ImagePath", Form::Text, &S::ImagePath},
    {"ExportImagePath", Form::Text, &S::ExportImagePath},
    {"StartCustomWidget", Form::Flag, &S::StartCustomWidget},
    {"AutoRotateModelBracket", Form::Flag, &S::AutoRotateModelBracket},
    {"ShowNameCephalometryPoint", Form::Flag, &S::ShowNameCephalometryPoint},
    {"ShowHelpCephalometryPicture", Form::Flag, &S::ShowHelpCephalometryPicture},
    {"ShowBracketsInArchTab", Form::Flag, &S::ShowBracketsInArchTab},
    {"ShowGridAtStartup", Form::Flag, &S::ShowGridAtStartup},
    {"ShowRuler", Form::Flag, &S::ShowRuler},
    {"ShowCoordinate", Form::Flag, &S::ShowCoordinate},
    {"ExportToXml", Form::Flag, &S::ExportToXml},
    {"ExportOcclusionToXml", Form::Flag, &S::ExportOcclusionToXml},
    {"DisplayPlanesAtTheEndOfTheMeasurements", Form::Flag,
     &S::DisplayPlanesAtTheEndOfTheMeasurements},
    {"CreateParIndexSegments", Form::Flag, &S::CreateParIndexSegments},
    {"DisableUpdate", Form::Flag, &S::DisableUpdate},
    {"ShowShiningModel", Form::Flag, &S::ShowShiningModel},
    {"UseFullImageThickness", Form::Flag, &S::UseFullImageThickness},
    {"ShowImplantsOutlineOnly", Form::Flag, &S::ShowImplantsOutlineOnly},
    {"MoveAndRotateImplantsIn3DView", Form::Flag, &S::MoveAndRotateImplantsIn3DView},
    {"ShowImportDICOMInformationDialog", Form::Flag, &S::ShowImportDICOMInformationDialog},
    {"ShowTips", Form::Flag, &S::ShowTips},
    {"ConeSize", Form::IntReadUnsigned, &S::ConeSize},
    {"GridXY", Form::Flag, &S::GridXY},
    {"GridYZ", Form::Flag, &S::GridYZ},
    {"GridZX", Form::Flag, &S::GridZX},
    {"XPosGrid", Form::Float, &S::XPosGrid},
    {"YPosGrid", Form::Float, &S::YPosGrid},
    {"ZPosGrid", Form::Float, &S::ZPosGrid},
    {"XRotGrid", Form::Float, &S::XRotGrid},
    {"YRotGrid", Form::Float, &S::YRotGrid},
    {"ZRotGrid", Form::Float, &S::ZRotGrid},
    {"AllowEditTabs", Form::Flag, &S::AllowEditTabs},
    {"RotationStep", Form::Float, &S::RotationStep},
    {"TranslationStep", Form::Float, &S::TranslationStep},
    {"SafetyZoneSize", Form::Float, &S::SafetyZoneSize},
    {"SharpenFactor", Form::SharpenFactor, &S::SharpenFactor},
    {"Show3DObjectsOutlineAnd2DProjection", Form::Flag, &S::Show3DObjectsOutlineAnd2DProjection},
    {"mpiVisualizationEnabled", Form::Flag, &S::mpiVisualizationEnabled},
    {"FilterAdjustmentsColapse", Form::Flag, &S::FilterAdjustmentsColapse},
    {"imageRangeStart", Form::Range, &S::imageRangeStart},
    {"imageRangeEnd", Form::Range, &S::imageRangeEnd},
    {"volumeRangeStart", Form::Range, &S::volumeRangeStart},
    {"volumeRangeEnd", Form::Range, &S::volumeRangeEnd},
    {"rememberLogin", Form::Flag, &S::rememberLogin},
    {"rememberedLogin", Form::Text, &S::rememberedLogin},
    {"UseUserPictureTag1", Form::FlagNumber, &S::UseUserPictureTag1},
    {"UserPictureTag1", Form::Text, &S::UserPictureTag1},
    {"UseUserPictureTag2", Form::FlagNumber, &S::UseUserPictureTag2},
    {"UserPictureTag2", Form::Text, &S::UserPictureTag2},
    {"UseUserPictureTag3", Form::FlagNumber, &S::UseUserPictureTag3},
    {"UserPictureTag3", Form::Text, &S::UserPictureTag3},
    {"UseUserPictureTag4", Form::FlagNumber, &S::UseUserPictureTag4},
    {"UserPictureTag4", Form::Text, &S::UserPictureTag4},
    {"UseUserPictureTag5", Form::FlagNumber, &S::UseUserPictureTag5},
    {"UserPictureTag5", Form::Text, &S::UserPictureTag5},
    {"SleevesCylinderHeight", Form::Float, &S::SleevesCylinderHeight},
    {"SingleSleevesDiameter", Form::Float, &S::SingleSleevesDiameter},
    {"DoubleSleevesDiameter", Form::Float, &S::DoubleSleevesDiameter},
    {"SleevesHeightAboveImplant", Form::Float, &S::SleevesHeightAboveImplant},
    {"SoftTissueMovementMultiplier", Form::Float, &S::SoftTissueMovementMultiplier},
    {"DicomReportLocation", Form::Text, &S::DicomReportLocation},
    {"AlignViewWhenImplantMoved", Form::FlagNumber, &S::AlignViewWhenImplantMoved},
    {"CreateWaferSlope", Form::FlagNumber, &S::CreateWaferSlope},
    {"RememberAccount", Form::FlagNumber, &S::RememberAccount},
    {"AccountEmail", Form::Text, &S::AccountEmail},
    {"AirwayMinFilterValue", Form::Word, &S::AirwayMinFilterValue},
    {"AirwayMaxFilterValue", Form::Word, &S::AirwayMaxFilterValue},
};

// Written after the table only when they differ from their defaults, so that a file of
// default values keeps the table's elements alone.
const GeneralKey kWebServiceKeys[] = {
    {"WebServiceAddress", Form::Text, &S::WebServiceAddress},
    {"WebServiceCaFile", Form::Text, &S::WebServiceCaFile},
};

// Read only: the older name of AirwayMinFilterValue.
const GeneralKey kOlderAirwayKey = {"AirwayFilterValue", Form::Word, &S::AirwayMinFilterValue};

const QString kValue = QStringLiteral("Value");
const QString kIndex = QStringLiteral("Index");
const QString kPath = QStringLiteral("Path");

// The C library's "%g" (six significant digits) in the C locale, whatever the process locale.
QString FormatGeneral(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 6);
    return QString::fromLatin1(text, static_cast<int>(result.ptr - text));
}

float ReadFloat(const QString& text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok ? value : 0.0f;
}

double ReadDouble(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

// A decimal number truncated toward zero; numbers beyond the int range stop at its ends.
int ReadTruncated(const QString& text)
{
    const double value = std::trunc(ReadDouble(text));
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

// Characters that XML 1.0 cannot hold (control characters, lone surrogates, U+FFFE/U+FFFF) are
// left out: one of them would make the whole file unreadable at the next start.
QString XmlSafe(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe.append(c);
            safe.append(text.at(++i));
            continue;
        }
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD ||
                             (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
        if (allowed)
            safe.append(c);
    }
    return safe;
}

void WriteAttribute(QXmlStreamWriter& xml, const QString& name, const QString& value)
{
    xml.writeAttribute(name, XmlSafe(value));
}

void WriteValueElement(QXmlStreamWriter& xml, const QString& name, const QString& value,
                       const QString& attribute = kValue)
{
    xml.writeEmptyElement(name);
    WriteAttribute(xml, attribute, value);
}

// A 16-byte table as 32 hex digits (library archive table).
QString KeyText(const std::array<std::uint8_t, 16>& key)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(key.data()), static_cast<int>(key.size())).toHex());
}

// Takes a 16-byte table from exactly 32 hex digits; false (table unchanged) for any other text.
bool ReadKeyText(const QString& text, std::array<std::uint8_t, 16>& key)
{
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    if (bytes.size() != static_cast<int>(key.size()) ||
        bytes.toHex().compare(text.toLatin1(), Qt::CaseInsensitive) != 0)
        return false;
    std::copy(bytes.cbegin(), bytes.cend(), key.begin());
    return true;
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString WriteGeneralValue(const Settings& s, const GeneralKey& key)
{
    const Member& m = key.member;
    switch (key.form) {
    case Form::Flag:
    case Form::FlagNumber:
        return Flag(s.*std::get<bool S::*>(m));
    case Form::DecimalSeparator:
        return Flag(s.*std::get<int S::*>(m) == 1);
    case Form::Int:
    case Form::SharpenFactor:
    case Form::Range:
        return QString::number(s.*std::get<int S::*>(m));
    case Form::IntReadUnsigned:
        if (std::holds_alternative<int S::*>(m))
            return QString::number(s.*std::get<int S::*>(m));
        return QString::number(static_cast<int>(s.*std::get<unsigned int S::*>(m)));
    case Form::Byte:
        return QString::number(s.*std::get<std::uint8_t S::*>(m));
    case Form::Word:
        return QString::number(s.*std::get<std::uint16_t S::*>(m));
    case Form::Float:
        return FormatGeneral(s.*std::get<float S::*>(m));
    case Form::Text:
        return QString::fromStdWString(s.*std::get<std::wstring S::*>(m));
    }
    return QString();
}

void ReadGeneralValue(Settings& s, const GeneralKey& key, const QString& text)
{
    const Member& m = key.member;
    switch (key.form) {
    case Form::Flag:
        s.*std::get<bool S::*>(m) = text == QLatin1String("1");
        return;
    case Form::FlagNumber:
        s.*std::get<bool S::*>(m) = text.toInt() == 1;
        return;
    case Form::DecimalSeparator:
        s.*std::get<int S::*>(m) = text == QLatin1String("1") ? 1 : 0;
        return;
    case Form::Int:
        s.*std::get<int S::*>(m) = text.toInt();
        return;
    case Form::SharpenFactor:
        s.*std::get<int S::*>(m) = std::clamp(text.toInt(), 0, 5);
        return;
    case Form::Range:
        s.*std::get<int S::*>(m) = ReadTruncated(text);
        return;
    case Form::IntReadUnsigned:
        if (std::holds_alternative<int S::*>(m))
            s.*std::get<int S::*>(m) = static_cast<int>(text.toUInt());
        else
            s.*std::get<unsigned int S::*>(m) = text.toUInt();
        return;
    case Form::Byte:
        s.*std::get<std::uint8_t S::*>(m) = static_cast<std::uint8_t>(text.toInt() & 0xFF);
        return;
    case Form::Word:
        s.*std::get<std::uint16_t S::*>(m) = static_cast<std::uint16_t>(text.toUInt() & 0xFFFF);
        return;
    case Form::Float:
        s.*std::get<float S::*>(m) = ReadFloat(text);
        return;
    case Form::Text:
        s.*std::get<std::wstring S::*>(m) = text.toStdWString();
        return;
    }
}

// Child elements of a section, in file order.
template <typename Visit>
void ForEachChild(const QDomElement& section, Visit visit)
{
    for (QDomElement child = section.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        visit(child);
}

// Reads the rows of an indexed table; a file can change rows but never add them.
template <typename Table, typename Convert>
void ReadIndexedTable(const QDomElement& root, const char* name, Table& table, Convert convert)
{
    ForEachChild(root.firstChildElement(QLatin1String(name)), [&](const QDomElement& child) {
        if (!child.hasAttribute(kIndex) || !child.hasAttribute(kValue))
            return;
        const auto row = table.find(static_cast<int>(child.attribute(kIndex).toUInt()));
        if (row != table.end())
            convert(row->second, child.attribute(kValue));
    });
}

template <typename Table, typename Format>
void WriteIndexedTable(QXmlStreamWriter& xml, const char* section, const char* prefix,
                       const Table& table, Format format)
{
    xml.writeStartElement(QLatin1String(section));
    for (const auto& [index, value] : table) {
        xml.writeEmptyElement(QLatin1String(prefix) + QString::number(index));
        WriteAttribute(xml, kIndex, QString::number(static_cast<unsigned int>(index)));
        WriteAttribute(xml, kValue, format(value));
    }
    xml.writeEndElement();
}

} // namespace

bool Settings::Load()
{
    const QString path = QString::fromStdWString(GetSettingsFilePath());
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        Tovo::Utils::WriteLog("Settings::Load cannot open %s (%d)", path.toUtf8().constData(),
                              static_cast<int>(file.error()));
        return false;
    }
    const QByteArray content = file.readAll();
    file.close();

    QDomDocument document;
    QString message;
    int line = 0;
    if (!document.setContent(content, &message, &line)) {
        // Keep the damaged file for the user: the next save would overwrite it.
        const QString aside = path + QStringLiteral(".bad");
        QFile::remove(aside);
        const bool kept = QFile::rename(path, aside);
        Tovo::Utils::WriteLog("Settings::Load unreadable settings file %s, line %d: %s (%s)",
                              path.toUtf8().constData(), line, message.toUtf8().constData(),
                              kept ? "kept as .bad" : "could not be kept");
        return false;
    }

    const QDomElement root = document.documentElement();
    ReadGeneral(root.firstChildElement(QStringLiteral("General")));
    ReadTables(root);
    ReadLists(root);
    return true;
}

void Settings::ReadGeneral(const QDomElement& section)
{
    QString legacyPassword;
    ForEachChild(section, [&](const QDomElement& child) {
        const QString name = child.tagName();
        if (name == QLatin1String("Import3DRotation")) {
            if (child.hasAttribute(QStringLiteral("X")) && child.hasAttribute(QStringLiteral("Y")) &&
                child.hasAttribute(QStringLiteral("Z")))
                Import3DRotation = Tovo::Math::VectorD(ReadDouble(child.attribute(QStringLiteral("X"))),
                                                       ReadDouble(child.attribute(QStringLiteral("Y"))),
                                                       ReadDouble(child.attribute(QStringLiteral("Z"))));
            return;
        }
        if (!child.hasAttribute(kValue))
            return;
        const QString value = child.attribute(kValue);
        if (name == QLatin1String("AccountPassword")) {
            legacyPassword = value;
            return;
        }
        if (name == QLatin1String("LegacyPasswordKey")) {
            LegacyPasswordKey = value.toLatin1().toStdString();
            return;
        }
        if (name == QLatin1String("StlxScrambleKey")) {
            const QByteArray key = QByteArray::fromHex(value.toLatin1());
            if (key.size() == static_cast<int>(StlxScrambleKey.size()) &&
                key.toHex().compare(value.toLatin1(), Qt::CaseInsensitive) == 0)
                std::copy(key.cbegin(), key.cend(), StlxScrambleKey.begin());
            else
                Tovo::Utils::WriteLog("Settings::Load bad STLX scramble key");
            return;
        }
        if (name == QLatin1String("ArchiveScrambleKey")) {
            if (!ReadKeyText(value, ArchiveScrambleKey))
                Tovo::Utils::WriteLog("Settings::Load bad archive scramble key");
            return;
        }
        if (name == QLatin1String("TextCodec")) {
            if (QTextCodec::codecForName(value.toLatin1()))
                TextCodec = value.toLatin1().toStdString();
            else
                Tovo::Utils::WriteLog("Settings::Load unknown text codec %s",
                                      value.toUtf8().constData());
            return;
        }
        if (name == QLatin1String(kOlderAirwayKey.name)) {
            ReadGeneralValue(*this, kOlderAirwayKey, value);
            return;
        }
        const auto readKey = [&](const auto& keys) {
            for (const GeneralKey& key : keys) {
                if (name == QLatin1String(key.name)) {
                    ReadGeneralValue(*this, key, value);
                    return true;
                }
            }
            return false;
        };
        if (!readKey(kGeneral))
            readKey(kWebServiceKeys);
    });
    // Older files kept the password obfuscated in the file; from now on it lives in the secret
    // store. Decoded after the whole section, which may name the key it was written with.
    if (!legacyPassword.isEmpty())
        MigrateSecret(AccountPassword, DecodeLegacyPassword(legacyPassword));
}

void Settings::ReadTables(const QDomElement& root)
{
    ReadIndexedTable(root, "Colors", Colors, [](Tovo::Math::Color& color, const QString& text) {
        color.SetRGB(text.toUInt());
    });
    ReadIndexedTable(root, "Thickness", Thickness, [](int& value, const QString& text) {
        value = static_cast<int>(text.toUInt());
    });
    ReadIndexedTable(root, "PlanesSize", PlanesSize, [](int& value, const QString& text) {
        value = static_cast<int>(text.toUInt());
    });
    ReadIndexedTable(root, "Arches", Arches, [](bool& value, const QString& text) {
        value = text == QLatin1String("1");
    });
    ReadIndexedTable(root, "PivotMeasurements", PivotMeasurements,
                     [](double& value, const QString& text) { value = ReadDouble(text); });
}

void Settings::ReadLists(const QDomElement& root)
{
    ForEachChild(root.firstChildElement(QStringLiteral("Tabs")), [&](const QDomElement& child) {
        if (child.tagName() == QLatin1String("Tab") && child.hasAttribute(kValue))
            Tabs.push_back(child.attribute(kValue).toInt());
    });

    ForEachChild(root.firstChildElement(QStringLiteral("Paths")), [&](const QDomElement& child) {
        const bool open = child.tagName() == QLatin1String("OpenPath");
        if (!open && child.tagName() != QLatin1String("UpdatePath"))
            return;
        PathChoice& choice = open ? OpenPath : UpdatePath;
        if (child.hasAttribute(kValue))
            choice.Enabled = child.attribute(kValue) == QLatin1String("1");
        if (child.hasAttribute(kPath))
            choice.Path = child.attribute(kPath).toStdWString();
        if (open && child.hasAttribute(QStringLiteral("ImagePath")))
            ImagePath = child.attribute(QStringLiteral("ImagePath")).toStdWString();
    });

    const QDomElement layout = root.firstChildElement(QStringLiteral("Layout"));
    if (layout.hasAttribute(kValue))
        SetLayout(static_cast<int>(layout.attribute(kValue).toUInt()));

    ForEachChild(root.firstChildElement(QStringLiteral("LastOpenedModels")),
                 [&](const QDomElement& child) {
                     if (child.tagName() != QLatin1String("Model") || !child.hasAttribute(kIndex) ||
                         !child.hasAttribute(kPath))
                         return;
                     // The list has four slots; other indices are not ours to write.
                     const int slot = child.attribute(kIndex).toInt();
                     if (slot >= 0 && slot < static_cast<int>(LastOpenedModels.size()))
                         LastOpenedModels[slot] = child.attribute(kPath).toStdWString();
                 });

    const QDomElement working = root.firstChildElement(QStringLiteral("WorkingDirectory"));
    if (working.hasAttribute(kPath))
        WorkingDirectory = working.attribute(kPath).toStdWString();

    // Older files kept the SMS credentials in the clear; they move to the secret store.
    for (const auto& [name, secret] : {std::pair{"SmsApiLogin", SmsApiLogin}, std::pair{"SmsApiPass", SmsApiPass}}) {
        const QDomElement element = root.firstChildElement(QLatin1String(name));
        if (!element.attribute(kValue).isEmpty())
            MigrateSecret(secret, element.attribute(kValue).toStdWString());
    }
    const QDomElement reset = root.firstChildElement(QStringLiteral("ResetSoftwareGUI"));
    if (reset.hasAttribute(kValue))
        ResetSoftwareGUI = reset.attribute(kValue) == QLatin1String("1");
    const QDomElement server = root.firstChildElement(QStringLiteral("DatabaseServer"));
    if (server.hasAttribute(kValue))
        DatabaseServer = server.attribute(kValue).toStdWString();
    const QDomElement upload = root.firstChildElement(QStringLiteral("UploadServer"));
    if (!upload.isNull()) {
        UploadServer.Host = upload.attribute(QStringLiteral("Host")).toStdWString();
        const int port = upload.attribute(QStringLiteral("Port")).toInt();
        UploadServer.Port = port > 0 && port <= 65535 ? port : 21;
        UploadServer.User = upload.attribute(QStringLiteral("User")).toStdWString();
        UploadServer.AllowPlainFtp = upload.attribute(QStringLiteral("AllowPlainFtp")) == QLatin1String("1");
        UploadServer.CaFile = upload.attribute(QStringLiteral("CaFile")).toStdWString();
    }
    const QDomElement feedback = root.firstChildElement(QStringLiteral("FeedbackServer"));
    if (!feedback.isNull()) {
        FeedbackServer.Host = feedback.attribute(QStringLiteral("Host")).toStdWString();
        const int port = feedback.attribute(QStringLiteral("Port")).toInt();
        FeedbackServer.Port = port > 0 && port <= 65535 ? port : 465;
        FeedbackServer.User = feedback.attribute(QStringLiteral("User")).toStdWString();
        FeedbackServer.CaFile = feedback.attribute(QStringLiteral("CaFile")).toStdWString();
    }

    const QDomElement gradient = root.firstChildElement(QStringLiteral("AirwayGradient"));
    if (!gradient.isNull()) {
        AirwayGradient.clear();
        ForEachChild(gradient, [&](const QDomElement& child) {
            if (!child.hasAttribute(kValue) || !child.hasAttribute(QStringLiteral("R")) ||
                !child.hasAttribute(QStringLiteral("G")) || !child.hasAttribute(QStringLiteral("B")))
                return;
            AirwayGradient.push_back(
                GradientStop{child.attribute(kValue).toInt(),
                             Tovo::Math::Color(ReadFloat(child.attribute(QStringLiteral("R"))),
                                               ReadFloat(child.attribute(QStringLiteral("G"))),
                                               ReadFloat(child.attribute(QStringLiteral("B"))), 1.0f)});
        });
        std::stable_sort(AirwayGradient.begin(), AirwayGradient.end(),
                         [](const GradientStop& a, const GradientStop& b) {
                             return a.Position < b.Position;
                         });
    }

    ForEachChild(root.firstChildElement(QStringLiteral("Shortcuts")), [&](const QDomElement& child) {
        if (!child.hasAttribute(kValue) || !child.hasAttribute(kIndex) ||
            !child.hasAttribute(QStringLiteral("Membership")))
            return;
        const auto row = Shortcuts.find(static_cast<int>(child.attribute(kIndex).toUInt()));
        if (row == Shortcuts.end())
            return;
        row->second.Sequence = child.attribute(kValue);
        row->second.Membership = child.attribute(QStringLiteral("Membership")).toInt();
    });

    const QDomElement language = root.firstChildElement(QStringLiteral("Language"));
    if (language.hasAttribute(kValue))
        Language = static_cast<int>(language.attribute(kValue).toUInt());
}

bool Settings::Save()
{
    SaveSecrets();

    const QString path = QString::fromStdWString(GetSettingsFilePath());
    // Written beside the old file and renamed over it: a crash or a full disk while writing
    // leaves the previous settings intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Tovo::Utils::WriteLog("Settings::Save cannot open %s (%d)", path.toUtf8().constData(),
                              static_cast<int>(file.error()));
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setCodec("UTF-8");
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE settings>"));
    xml.writeStartElement(QStringLiteral("ApplicationSettings"));
    WriteGeneral(xml);
    WriteTables(xml);
    WriteLists(xml);
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !file.commit()) {
        Tovo::Utils::WriteLog("Settings::Save cannot write %s (%d)", path.toUtf8().constData(),
                              static_cast<int>(file.error()));
        return false;
    }
    return true;
}

void Settings::WriteGeneral(QXmlStreamWriter& xml) const
{
    xml.writeStartElement(QStringLiteral("General"));
    for (const GeneralKey& key : kGeneral)
        WriteValueElement(xml, QLatin1String(key.name), WriteGeneralValue(*this, key));
    xml.writeEmptyElement(QStringLiteral("Import3DRotation"));
    WriteAttribute(xml, QStringLiteral("X"), FormatGeneral(Import3DRotation.x));
    WriteAttribute(xml, QStringLiteral("Y"), FormatGeneral(Import3DRotation.y));
    WriteAttribute(xml, QStringLiteral("Z"), FormatGeneral(Import3DRotation.z));
    if (WebServiceAddress != kDefaultWebServiceAddress)
        WriteValueElement(xml, QLatin1String(kWebServiceKeys[0].name), WriteGeneralValue(*this, kWebServiceKeys[0]));
    if (!WebServiceCaFile.empty())
        WriteValueElement(xml, QLatin1String(kWebServiceKeys[1].name), WriteGeneralValue(*this, kWebServiceKeys[1]));
    if (StlxScrambleKey != kDefaultStlxScrambleKey)
        WriteValueElement(xml, QStringLiteral("StlxScrambleKey"),
                          QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(StlxScrambleKey.data()),
                                                         static_cast<int>(StlxScrambleKey.size()))
                                                  .toHex()));
    if (ArchiveScrambleKey != kDefaultArchiveScrambleKey)
        WriteValueElement(xml, QStringLiteral("ArchiveScrambleKey"), KeyText(ArchiveScrambleKey));
    if (TextCodec != Tovo::Utils::StringUtils::kDefault8BitCodec)
        WriteValueElement(xml, QStringLiteral("TextCodec"), QString::fromStdString(TextCodec));
    xml.writeEndElement();
}

void Settings::WriteTables(QXmlStreamWriter& xml) const
{
    WriteIndexedTable(xml, "Colors", "Color_", Colors, [](const Tovo::Math::Color& color) {
        return QString::number(color.ToRGB());
    });
    const auto asUnsigned = [](int value) { return QString::number(static_cast<unsigned int>(value)); };
    WriteIndexedTable(xml, "Thickness", "Thickness_", Thickness, asUnsigned);
    WriteIndexedTable(xml, "PlanesSize", "PlaneSize_", PlanesSize, asUnsigned);
    WriteIndexedTable(xml, "Arches", "Arches_", Arches, Flag);
    WriteIndexedTable(xml, "PivotMeasurements", "Pivot_", PivotMeasurements, FormatGeneral);
}

void Settings::WriteLists(QXmlStreamWriter& xml) const
{
    xml.writeStartElement(QStringLiteral("Paths"));
    for (const auto& [name, choice] : {std::pair{"OpenPath", &OpenPath}, std::pair{"UpdatePath", &UpdatePath}}) {
        xml.writeEmptyElement(QLatin1String(name));
        WriteAttribute(xml, kValue, Flag(choice->Enabled));
        WriteAttribute(xml, kPath, QString::fromStdWString(choice->Path));
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("Tabs"));
    for (const int tab : Tabs)
        WriteValueElement(xml, QStringLiteral("Tab"), QString::number(tab));
    xml.writeEndElement();

    WriteValueElement(xml, QStringLiteral("Layout"), QString::number(static_cast<unsigned int>(Layout)));

    xml.writeStartElement(QStringLiteral("LastOpenedModels"));
    for (size_t slot = 0; slot < LastOpenedModels.size(); ++slot) {
        if (LastOpenedModels[slot].empty())
            continue;
        xml.writeEmptyElement(QStringLiteral("Model"));
        WriteAttribute(xml, kPath, QString::fromStdWString(LastOpenedModels[slot]));
        WriteAttribute(xml, kIndex, QString::number(slot));
    }
    xml.writeEndElement();

    if (!DatabaseServer.empty())
        WriteValueElement(xml, QStringLiteral("DatabaseServer"), QString::fromStdWString(DatabaseServer));
    if (!UploadServer.Host.empty()) {
        xml.writeEmptyElement(QStringLiteral("UploadServer"));
        WriteAttribute(xml, QStringLiteral("Host"), QString::fromStdWString(UploadServer.Host));
        WriteAttribute(xml, QStringLiteral("Port"), QString::number(UploadServer.Port));
        WriteAttribute(xml, QStringLiteral("User"), QString::fromStdWString(UploadServer.User));
        WriteAttribute(xml, QStringLiteral("AllowPlainFtp"), Flag(UploadServer.AllowPlainFtp));
        WriteAttribute(xml, QStringLiteral("CaFile"), QString::fromStdWString(UploadServer.CaFile));
    }
    if (!FeedbackServer.Host.empty()) {
        xml.writeEmptyElement(QStringLiteral("FeedbackServer"));
        WriteAttribute(xml, QStringLiteral("Host"), QString::fromStdWString(FeedbackServer.Host));
        WriteAttribute(xml, QStringLiteral("Port"), QString::number(FeedbackServer.Port));
        WriteAttribute(xml, QStringLiteral("User"), QString::fromStdWString(FeedbackServer.User));
        WriteAttribute(xml, QStringLiteral("CaFile"), QString::fromStdWString(FeedbackServer.CaFile));
    }
    WriteValueElement(xml, QStringLiteral("ResetSoftwareGUI"), Flag(ResetSoftwareGUI));
    if (!WorkingDirectory.empty())
        WriteValueElement(xml, QStringLiteral("WorkingDirectory"),
                          QString::fromStdWString(WorkingDirectory), kPath);

    xml.writeStartElement(QStringLiteral("Shortcuts"));
    for (const auto& [index, row] : Shortcuts) {
        if (row.Membership != 0 && row.Membership != 2)
            continue;
        xml.writeEmptyElement(QStringLiteral("Shortcut"));
        WriteAttribute(xml, kIndex, QString::number(static_cast<unsigned int>(index)));
        WriteAttribute(xml, kValue, row.Sequence);
        WriteAttribute(xml, QStringLiteral("Membership"),
                       QString::number(static_cast<unsigned int>(row.Membership)));
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("AirwayGradient"));
    for (const GradientStop& stop : AirwayGradient) {
        xml.writeEmptyElement(QStringLiteral("AirwayGradientStop"));
        WriteAttribute(xml, kValue, QString::number(stop.Position));
        WriteAttribute(xml, QStringLiteral("R"), FormatGeneral(stop.Color.r));
        WriteAttribute(xml, QStringLiteral("G"), FormatGeneral(stop.Color.g));
        WriteAttribute(xml, QStringLiteral("B"), FormatGeneral(stop.Color.b));
    }
    xml.writeEndElement();

    WriteValueElement(xml, QStringLiteral("Language"), QString::number(static_cast<unsigned int>(Language)));
}

} // namespace Tovo::ApplicationSettings
