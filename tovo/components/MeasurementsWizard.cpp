/*
 * Keeps a library of measurement templates, XML files in the settings' measurements folder, and
 * holds one of them as a list of points. ReadTemplateList() fills m_Templates, whose order the
 * combo box repeats, so a combo index is also a template index. LoadTemplate() fills m_Entries and
 * the point list together, so a list row is also an entry index; code that changes one must change
 * the other. SaveTemplate() writes m_Entries in the form LoadTemplate() reads.
 * SetControlsEnabled() derives the buttons' state from the templates, the entries and m_Running,
 * so it has to run again after these change.
 */
#include "tovo/components/MeasurementsWizard.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/components/MakeIcon.h"
#include "tovo/history/HistorySet.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace Tovo::Components {

namespace {

// Two decimals with a point in every locale: 3.14159 becomes 3.14.
QString Fixed(double value) { return QString::number(value, 'f', 2); }

// The name is relative to the layout folder of the settings; a missing file gives a button without
// an icon.
QIcon SkinIcon(const char* file)
{
    return MakeIcon(QString::fromStdWString(
        ApplicationSettings::Settings::Instance().GetLayoutPath(QString::fromLatin1(file).toStdWString())));
}

QString MeasurementsFolder()
{
    return QString::fromStdWString(ApplicationSettings::Settings::Instance().GetMeasurementsFolder());
}

// The next start element inside the current element; false at its end or at the document's.
bool NextChild(QXmlStreamReader& xml) { return xml.readNextStartElement(); }

} // namespace

MeasurementsWizard::MeasurementsWizard(QWidget* parent) : QWidget(parent)
{
    // The widgets must exist before anything else here, since loading fills the point list and the
    // enabling step touches nearly all of them.
    BuildWidgets();
    ReadTemplateList();
    m_TemplateCombo->blockSignals(true);
    m_TemplateCombo->addItems(GetTemplateNames());
    m_TemplateCombo->blockSignals(false);
    // The first template is the one the combo box shows after being filled, so the entries match
    // it.
    if (!m_Templates.empty())
        LoadTemplate(m_Templates.front().path);
    m_CurrentTemplate = 0;
    SetControlsEnabled(true);
    // Connected last, so that filling the combo box above does not start the slot.
    connect(m_TemplateCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(TemplateNameComboBoxIndexChanged(int)));
}

MeasurementsWizard::~MeasurementsWizard() = default;

void MeasurementsWizard::BuildWidgets()
{
    setMouseTracking(true);
    setMinimumSize(0, 0);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    // Makes a button with a skin icon and wires it to one of this class's slots, given as a SLOT()
    // string.
    const auto button = [this](const QString& text, const char* icon, const char* slot) {
        auto* b = new QPushButton(SkinIcon(icon), text, this);
        connect(b, SIGNAL(clicked()), this, slot);
        return b;
    };
    // Lays the widgets side by side in one grid line that spans both columns, so their widths do
    // not depend on the columns.
    const auto row = [grid](int at, std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets)
            line->addWidget(w);
        grid->addLayout(line, at, 1, 1, 2);
    };

    m_TemplateCombo = new QComboBox(this);
    grid->addWidget(new QLabel(tr("Name"), this), 1, 1);
    grid->addWidget(m_TemplateCombo, 1, 2);

    m_EditButton = button(tr("Edit"), "toolbar/edit.png", SLOT(TemplateNameEditClicked()));
    m_NewButton = button(tr("New"), "toolbar/new.png", SLOT(NewTemplateClickedSlot()));
    m_DeleteButton = button(tr("Delete"), "toolbar/delete.png", SLOT(RemoveTemplateClickedSlot()));
    row(2, {m_EditButton, m_NewButton, m_DeleteButton});
    m_ImportButton = button(tr("Import"), "toolbar/open.png", SLOT(ImportClicked()));
    m_ExportButton = button(tr("Export"), "toolbar/save.png", SLOT(ExportClicked()));
    m_RunButton = button(tr("Run"), "toolbar/run.png", SLOT(RunWizardClickedSlot()));
    row(3, {m_ImportButton, m_ExportButton, m_RunButton});
    // Appended to the button's own sheet, the rule removes a minimum width set by a wider style
    // sheet, so that three buttons fit in one line.
    const QString narrow = m_RunButton->styleSheet() + QStringLiteral("QPushButton { min-width:0;}");
    for (QPushButton* b : {m_RunButton, m_EditButton, m_NewButton, m_DeleteButton, m_ImportButton, m_ExportButton})
        b->setStyleSheet(narrow);

    m_PointList = new QListWidget(this);
    grid->addWidget(m_PointList, 4, 1, 1, 2);
    // The point list takes the spare height; the other rows keep what they need.
    grid->setRowStretch(4, 1);
    connect(m_PointList, SIGNAL(currentRowChanged(int)), this, SLOT(SelectPointOnClick(int)));
    m_UpButton = button(QString(), "arrow_up_ic.png", SLOT(MovePointUpClickedSlot()));
    m_DownButton = button(QString(), "arrow_down_ic.png", SLOT(MovePointDownClickedSlot()));
    row(5, {m_UpButton, m_DownButton});

    auto* box = new QGroupBox(tr("Measurement"), this);
    auto* fields = new QGridLayout(box);
    m_PointNameEdit = new QLineEdit(box);
    m_KindCombo = new QComboBox(box);
    m_KindCombo->addItem(tr("Reference point"));
    m_DescriptionEdit = new QLineEdit(box);
    fields->addWidget(new QLabel(tr("Point name"), box), 0, 0);
    fields->addWidget(m_PointNameEdit, 0, 1);
    fields->addWidget(new QLabel(tr("Measurement type"), box), 1, 0);
    fields->addWidget(m_KindCombo, 1, 1);
    fields->addWidget(new QLabel(tr("Description"), box), 2, 0);
    fields->addWidget(m_DescriptionEdit, 2, 1);
    grid->addWidget(box, 6, 1, 4, 2);

    m_AddPointButton = new QPushButton(tr("Add point"), this);
    connect(m_AddPointButton, SIGNAL(clicked()), this, SLOT(AddPointClickedSlot()));
    grid->addWidget(m_AddPointButton, 10, 1, 1, 2);
    m_RemovePointButton = new QPushButton(tr("Remove selected point"), this);
    connect(m_RemovePointButton, SIGNAL(clicked()), this, SLOT(RemovePointClickedSlot()));
    grid->addWidget(m_RemovePointButton, 13, 1, 1, 2);
    m_DeselectButton = new QPushButton(tr("Deselect point"), this);
    connect(m_DeselectButton, SIGNAL(clicked()), this, SLOT(DeselectPointClickedSlot()));
    grid->addWidget(m_DeselectButton, 14, 1, 1, 2);
    m_RemovePointButton->setEnabled(false);
    m_DeselectButton->setEnabled(false);
}

void MeasurementsWizard::SetControlsEnabled(bool enabled)
{
    // Some controls work with an empty library, such as New and Import; those in the second group
    // need a template to act on.
    const bool haveTemplates = enabled && !m_Templates.empty();
    for (QWidget* w : std::initializer_list<QWidget*>{m_TemplateCombo, m_NewButton, m_ImportButton, m_UpButton,
                                                     m_DownButton, m_RemovePointButton, m_DeselectButton})
        w->setEnabled(enabled);
    for (QWidget* w : std::initializer_list<QWidget*>{m_PointNameEdit, m_KindCombo, m_DescriptionEdit,
                                                     m_AddPointButton, m_DeleteButton, m_EditButton, m_ExportButton})
        w->setEnabled(haveTemplates);
    // Run also needs at least one entry and no run under way.
    m_RunButton->setEnabled(haveTemplates && !m_Running && !m_Entries.empty());
    // The list is not disabled but made deaf to the mouse, so it keeps its normal look while the
    // other controls are grey.
    m_PointList->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void MeasurementsWizard::ReadTemplateList()
{
    const QDir folder(MeasurementsFolder());
    // A missing folder leaves the list as it was; an existing one replaces it completely, even
    // with nothing.
    if (!folder.exists())
        return;
    m_Templates.clear();
    for (const QString& name : folder.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        const std::wstring path = folder.filePath(name).toStdWString();
        // A file whose name cannot be read is listed too, with an empty name, and so sorts first.
        m_Templates.push_back({ReadTemplateName(path), path});
    }
    SortTemplateList(m_Templates);
}

// Orders by name and then by path, so that templates of the same name keep a fixed order whatever
// order the folder lists them in: two called A in 000002.xml and 000005.xml come in that order.
void MeasurementsWizard::SortTemplateList(std::vector<MeasurementTemplateFile>& templates)
{
    std::stable_sort(templates.begin(), templates.end(),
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

// Reads only as far as the first Measurements element, at whatever depth, and returns its name
// attribute. An unreadable file, broken XML before that element or a missing attribute gives an
// empty string.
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

void MeasurementsWizard::LoadTemplate(const std::wstring& path)
{
    QFile file(QString::fromStdWString(path));
    // A file that cannot be opened leaves the current entries and the point list untouched, which
    // is why the clearing comes after this check.
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_Entries.clear();
    m_PointList->clear();
    QXmlStreamReader xml(&file);
    // Reading goes on inside Measurements elements; every Measurement met is an entry.
    while (!xml.atEnd()) {
        // False means an end tag was met, not the end of the file, so the loop goes on: after the
        // last Measurement it passes the closing Measurements here, and atEnd() then stops it.
        // Broken XML also makes atEnd() true, and the entries read so far stay.
        if (!NextChild(xml))
            continue;
        if (xml.name() == QLatin1String("Measurements")) {
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                if (attribute.name() == QLatin1String("name"))
                    m_TemplateName = attribute.value().toString().toStdWString();
            continue;
        }
        if (xml.name() != QLatin1String("Measurement")) {
            // Skips an unknown element with all its contents, so that a Measurement nested in it
            // is not taken as an entry.
            xml.skipCurrentElement();
            continue;
        }
        // A child that is missing leaves its field at the entry's default, and a Type that is no
        // number gives 0, the reference point.
        MeasurementTemplateEntry entry;
        while (NextChild(xml)) {
            QString value;
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                if (attribute.name() == QLatin1String("value"))
                    value = attribute.value().toString();
            if (xml.name() == QLatin1String("Name"))
                entry.name = value.toStdWString();
            else if (xml.name() == QLatin1String("Description"))
                entry.description = value.toStdWString();
            else if (xml.name() == QLatin1String("Type"))
                entry.kind = value.toInt();
            // Moves to the child's end tag. Without it the next NextChild() would stop at that tag
            // and return false, ending the entry after its first child.
            xml.skipCurrentElement();
        }
        m_Entries.push_back(entry);
        m_PointList->addItem(QString::fromStdWString(GetEntryText(entry)));
    }
}

// Stricter than LoadTemplate(), which skips what it does not know: here a foreign element, or an
// attribute of Measurements other than name, refuses the file. A named template without any
// Measurement is accepted.
bool MeasurementsWizard::IsValidTemplate(const std::wstring& path)
{
    QFile file(QString::fromStdWString(path));
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QXmlStreamReader xml(&file);
    bool valid = false;
    while (!xml.atEnd()) {
        if (!NextChild(xml))
            continue;
        if (xml.name() == QLatin1String("Measurements")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const QXmlStreamAttribute& attribute : attributes)
                if (attribute.name() != QLatin1String("name"))
                    return false;
            // A Measurements element without attributes is no reason to refuse, but does not make
            // the file valid by itself.
            if (!attributes.isEmpty())
                valid = true;
            continue;
        }
        if (xml.name() != QLatin1String("Measurement"))
            return false;
        while (NextChild(xml)) {
            const QStringRef name = xml.name();
            if (name != QLatin1String("Name") && name != QLatin1String("Description") && name != QLatin1String("Type"))
                return false;
            xml.skipCurrentElement();
        }
    }
    return valid;
}

// Replaces the file's contents with the template name and the entries' name, description and kind.
// Measured points and offsets are not written, so they last only as long as the loaded entries. If
// the file cannot be opened, nothing is written and the caller is not told.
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
            // The attribute written next belongs to this empty element, so the order of the two
            // calls matters. An entry of kind 0 ends with a Type element whose value is 0.
            xml.writeEmptyElement(QLatin1String(element));
            xml.writeAttribute(QStringLiteral("value"), value);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
}

// Picks one more than the highest number in the folder, counting .del files so that the number of
// a deleted template is not used again. With 000003.xml, 000007.del and notes.xml the result is
// 000008.xml; an empty folder gives 000000.xml. Nothing is created here, so a second call before
// the file is saved returns the same path.
std::wstring MeasurementsWizard::MakeNewTemplatePath()
{
    const QDir folder(MeasurementsFolder());
    // The highest number among the library's names; names that are no number do not count.
    long long highest = -1;
    for (const QString& name : folder.entryList({QStringLiteral("*.xml"), QStringLiteral("*.del")}, QDir::Files)) {
        bool number = false;
        // Takes the text before the first dot; the flag tells a real 0 from a name that is no
        // number.
        const long long value = name.section(QLatin1Char('.'), 0, 0).toLongLong(&number);
        if (number && value >= 0)
            highest = std::max(highest, value);
    }
    // The listing holds files only, so a folder called 000008.xml is noticed just here, and the
    // search moves on to 9.
    for (long long next = highest + 1;; ++next) {
        const QString path = folder.filePath(QStringLiteral("%1.xml").arg(next, 6, 10, QLatin1Char('0')));
        const QString deleted = folder.filePath(QStringLiteral("%1.del").arg(next, 6, 10, QLatin1Char('0')));
        if (!QFile::exists(path) && !QFile::exists(deleted))
            return path.toStdWString();
    }
}

// Builds the text of a list row: the name, for kind 0 also the type, and once measured three more
// lines. A point with x 1.5 and offset 0.25 gets the line X:1.50 (offset:0.25).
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
            // Translated in QLabel's context, so its translation is looked up there and not under
            // this class.
            const QString offset = QLabel::tr("offset");
            for (int i = 0; i < 3; ++i)
                text += QLatin1Char('\n') + QLatin1String(axes[i]) + Fixed(values[i][0]) + QStringLiteral(" (") +
                    offset + QLatin1Char(':') + Fixed(values[i][1]) + QLatin1Char(')');
        }
    }
    return text.toStdWString();
}

// Forgets the measured values but keeps the entries. The result is the number of all entries, not
// of those that had been measured.
int MeasurementsWizard::ClearMeasuredPoints()
{
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        m_Entries[i].measured = false;
        m_Entries[i].point = m_Entries[i].offsets = Math::Point(0, 0, 0);
        // Comes after the reset, because the row's text is built from the entry's current values.
        RefreshEntryText(static_cast<int>(i));
    }
    return static_cast<int>(m_Entries.size());
}

void MeasurementsWizard::RefreshEntryText(int i)
{
    // A row outside the list gives null and is passed over; for a row that exists, m_Entries must
    // hold an entry at the same index.
    if (QListWidgetItem* item = m_PointList->item(i))
        item->setText(QString::fromStdWString(GetEntryText(m_Entries[static_cast<std::size_t>(i)])));
}

void MeasurementsWizard::ClearPointEditors()
{
    m_PointNameEdit->clear();
    m_DescriptionEdit->clear();
}

// Gives an empty string when nothing is selected (index -1) or the index lies beyond m_Templates,
// so callers have to test for it.
std::wstring MeasurementsWizard::CurrentTemplatePath() const
{
    const int i = m_TemplateCombo->currentIndex();
    return i >= 0 && static_cast<std::size_t>(i) < m_Templates.size() ? m_Templates[static_cast<std::size_t>(i)].path
                                                                     : std::wstring();
}

// Call it after m_Templates has changed, to bring the combo indexes back in step. Signals are not
// blocked here: emptying a filled combo box reports index -1 and refilling it reports 0 to the
// connected slot, unless the caller blocks them.
void MeasurementsWizard::RefillCombo()
{
    m_TemplateCombo->clear();
    m_TemplateCombo->addItems(GetTemplateNames());
}

} // namespace Tovo::Components
