#include "tovo/components/MeasurementsWizard.h"

#include "tovo/applicationsettings/Settings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QListWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace Tovo::Components {

namespace {

QString Fixed(double value) { return QString::number(value, 'f', 2); }

} // namespace

MeasurementsWizard::MeasurementsWizard(QWidget* parent) : QWidget(parent)
{
    m_TemplateCombo = new QComboBox(this);
    m_PointList = new QListWidget(this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_TemplateCombo, 0, 1, 1, 2);
    layout->addWidget(m_PointList, 1, 1, 1, 2);
    ReadTemplateList();
    m_TemplateCombo->addItems(GetTemplateNames());
}

MeasurementsWizard::~MeasurementsWizard() = default;

void MeasurementsWizard::ReadTemplateList()
{
    const QDir folder(QString::fromStdWString(ApplicationSettings::Settings::Instance().GetMeasurementsFolder()));
    if (!folder.exists())
        return;
    m_Templates.clear();
    for (const QString& name : folder.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        const std::wstring path = folder.filePath(name).toStdWString();
        m_Templates.push_back({ReadTemplateName(path), path});
    }
    std::stable_sort(m_Templates.begin(), m_Templates.end(),
                     [](const MeasurementTemplateFile& a, const MeasurementTemplateFile& b) {
                         const QString an = QString::fromStdWString(a.name), bn = QString::fromStdWString(b.name);
                         if (an != bn)
                             return an < bn;
                         return QString::fromStdWString(a.path) < QString::fromStdWString(b.path);
                     });
}

QStringList MeasurementsWizard::GetTemplateNames() const
{
    QStringList names;
    for (const MeasurementTemplateFile& file : m_Templates)
        names << QString::fromStdWString(file.name);
    return names;
}

std::wstring MeasurementsWizard::ReadTemplateName(const std::wstring& path)
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::wstring();
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Measurements"))
            return xml.attributes().value(QStringLiteral("name")).toString().toStdWString();
    }
    return std::wstring();
}

void MeasurementsWizard::SaveTemplate(const std::wstring& path) const
{
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("Measurements"));
    xml.writeAttribute(QStringLiteral("name"), QString::fromStdWString(m_TemplateName));
    for (const MeasurementTemplateEntry& entry : m_Entries) {
        xml.writeStartElement(QStringLiteral("Measurement"));
        const std::pair<const char*, QString> children[] = {{"Name", QString::fromStdWString(entry.name)},
                                                            {"Description", QString::fromStdWString(entry.description)},
                                                            {"Type", QString::number(entry.kind)}};
        for (const auto& [element, value] : children) {
            xml.writeEmptyElement(QLatin1String(element));
            xml.writeAttribute(QStringLiteral("value"), value);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
}

std::wstring MeasurementsWizard::GetEntryText(const MeasurementTemplateEntry& entry)
{
    QString text = QString::fromStdWString(entry.name);
    if (entry.kind == 0) {
        text += QStringLiteral(" (") + tr("Reference point") + QStringLiteral(")");
        if (entry.measured) {
            const float values[3][2] = {{entry.point.x, entry.offsets.x},
                                        {entry.point.y, entry.offsets.y},
                                        {entry.point.z, entry.offsets.z}};
            const char* axes[] = {"X:", "Y:", "Z:"};
            for (int i = 0; i < 3; ++i)
                text += QLatin1Char('\n') + QLatin1String(axes[i]) + Fixed(values[i][0]) + QStringLiteral(" (") +
                    tr("offset") + QLatin1Char(':') + Fixed(values[i][1]) + QLatin1Char(')');
        }
    }
    return text.toStdWString();
}

} // namespace Tovo::Components
