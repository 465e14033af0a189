// The model-analysis export: a scene's measurements and orthodontic analyses as one XML file.

#include "tovo/geometry/GeometryJobXmlExport.h"

#include "tovo/geometry/Geometry.h"
#include "tovo/geometry/GeometryObject.h"
#include "tovo/measurements/AnterioAnalyse.h"
#include "tovo/measurements/BoltonAnalyse.h"
#include "tovo/measurements/KorkhausAnalyse.h"
#include "tovo/measurements/LundstromAnalyse.h"
#include "tovo/measurements/MacroProgram.h"
#include "tovo/measurements/MacroProgramItem.h"
#include "tovo/measurements/MacroProgramList.h"
#include "tovo/measurements/Measurement.h"
#include "tovo/measurements/PARIndexAnalyse.h"
#include "tovo/measurements/PontAnalyse.h"
#include "tovo/measurements/PopovithAnalyse.h"
#include "tovo/measurements/TonnAnalyse.h"
#include "tovo/utils/Log.h"
#include "tovo/utils/Progress.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace Tovo::Geometry {

namespace {

// A value in the program's number format with two decimals.
QString Fixed(double value)
{
    // QLocale() is the application's default locale, so the text varies with it: 7.126 becomes
    // "7.13" or, with a decimal comma, "7,13". Whoever parses the file has to know the locale it
    // was written under.
    return QLocale().toString(value, 'f', 2);
}

// The document type name of the file: its name, with every character that may not stand in an
// XML name replaced by "_", so that the file stays well-formed whatever it is called.
QString DocumentTypeName(const QString& fileName)
{
    // Works on single UTF-16 units, so a character outside the basic plane turns into two
    // underscores. The first position is stricter than the rest, as digits, "-" and "." may not
    // begin a name: "3 model(1).xml" becomes "__model_1_.xml".
    QString name = fileName;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool start = c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char(':');
        const bool inside = start || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!(i == 0 ? start : inside))
            name[i] = QLatin1Char('_');
    }
    return name.isEmpty() ? QStringLiteral("_") : name;
}

// Creates an element and appends it as the last child, so the order of calls is the order in the
// file. QDomElement is a handle to a shared node: attributes and children added through the
// returned value after appending still end up in the document.
QDomElement Child(QDomDocument& document, QDomElement& parent, const QString& name)
{
    QDomElement element = document.createElement(name);
    parent.appendChild(element);
    return element;
}

// A segment or arch measurement of a jaw: element, "Name" and kind.
struct JawMeasurement {
    // Used as the tag name, while "name" goes into the "Name" attribute. Both are read as Latin-1.
    const char* element;
    const char* name;
    // The number passed to GetToothMeasurement to find the value.
    int kind;
};

// Rows are written in this order. The kinds lie between 32 and 74, clear of the tooth widths
// (0-31) and heights (76-107) that WriteJaw computes, and they follow no step that would allow
// deriving them from the row position.
constexpr JawMeasurement MaxillaMeasurements[] = {
    {"Segment", "15_16", 32},   {"Segment", "13_14", 33},    {"Segment", "11_12", 34},
    {"Segment", "21_22", 35},   {"Segment", "23_24", 36},    {"Segment", "25_26", 37},
    {"Segment", "13_14_15", 44}, {"Segment", "23_24_25", 45}, {"Segment", "S14_15", 55},
    {"Segment", "S12_13", 57},  {"Segment", "S21_11", 59},   {"Segment", "S22_23", 61},
    {"Segment", "S24_25", 63},  {"Measurement", "16_TO_26", 48}, {"Measurement", "14_TO_24", 49},
    {"Measurement", "Lu", 53}};
// Must have as many rows as the maxilla table. WriteJaw picks one of the two with a conditional
// expression, which yields an array to loop over only if both have the same type, length included;
// a row added to just one of them stops the code from compiling.
constexpr JawMeasurement MandibleMeasurements[] = {
    {"Segment", "35_36", 38},   {"Segment", "33_34", 39},    {"Segment", "31_32", 40},
    {"Segment", "41_42", 41},   {"Segment", "43_44", 42},    {"Segment", "45_46", 43},
    {"Segment", "33_34_35", 46}, {"Segment", "43_44_45", 47}, {"Segment", "S34_35", 66},
    {"Segment", "S32_33", 68},  {"Segment", "S41_31", 70},   {"Segment", "S42_43", 72},
    {"Segment", "S44_45", 74},  {"Measurement", "36_TO_46", 51}, {"Measurement", "34_TO_44", 50},
    {"Measurement", "Lu", 52}};

// Measured and deviation of one side or width.
void SetMeasured(QDomElement& element, double measured, double deviation)
{
    // The deviation is taken as given and is not derived from the measured value here, so the
    // caller has to pass a matching pair.
    element.setAttribute(QStringLiteral("Measured"), Fixed(measured));
    element.setAttribute(QStringLiteral("Deviation"), Fixed(deviation));
}

} // namespace

void GeometryJobXmlExport::SetProgressValue(int value)
{
    // The job can run without a progress object, so the writers and the work step report through
    // this check.
    if (m_pProgress)
        m_pProgress->SetValue(value);
}

// An empty string means there is nothing to write: no measurement of this kind, or one that is not
// complete. A complete measurement of zero gives "0.00" and is therefore still written.
// m_pGeometry is not checked here; DoThreadJob returns early when it is null.
QString GeometryJobXmlExport::FormatToothMeasurementValue(int kind)
{
    const Measurements::Measurement* measurement = m_pGeometry->GetToothMeasurement(kind);
    return measurement && measurement->IsComplete() ? Fixed(measurement->GetValue()) : QString();
}

// Uses the same completeness test as FormatToothMeasurementValue, so a value that was found to be
// present is looked up with its unit under the same condition.
QString GeometryJobXmlExport::GetToothMeasurementUnit(int kind)
{
    const Measurements::Measurement* measurement = m_pGeometry->GetToothMeasurement(kind);
    return measurement && measurement->IsComplete() ? QString::fromStdWString(measurement->GetUnit()) : QString();
}

void GeometryJobXmlExport::WriteToothMeasurement(QDomDocument& document, QDomElement& parent, const QString& element,
                                                 const QString& name, int kind, int heightKind)
{
    // Created without being attached. It joins the parent only if it received a value or a height,
    // so unmeasured teeth and segments leave no empty element in the file.
    QDomElement child = document.createElement(element);
    child.setAttribute(QStringLiteral("Name"), name);
    const QString value = FormatToothMeasurementValue(kind);
    bool any = false;
    if (!value.isEmpty()) {
        child.setAttribute(QStringLiteral("Value"), value);
        child.setAttribute(QStringLiteral("Unit"), GetToothMeasurementUnit(kind));
        any = true;
    }
    // A negative height kind means the measurement has no height, as for segments and arch widths.
    // Value and height are independent: a tooth with only its height measured is written with
    // HeightValue and HeightUnit but without Value and Unit.
    if (heightKind >= 0) {
        const QString height = FormatToothMeasurementValue(heightKind);
        if (!height.isEmpty()) {
            child.setAttribute(QStringLiteral("HeightValue"), height);
            child.setAttribute(QStringLiteral("HeightUnit"), GetToothMeasurementUnit(heightKind));
            any = true;
        }
    }
    if (any)
        parent.appendChild(child);
}

void GeometryJobXmlExport::WriteJaw(QDomDocument& document, QDomElement& jaw, bool maxilla)
{
    // Teeth 11-18 and 21-28 (kinds 0-15, heights 76-91), or 31-38 and 41-48 (16-31, 92-107).
    const int firstKind = maxilla ? 0 : 16;
    // The jaw's second quadrant is the next number up, reached from i = 8 on.
    const int firstQuadrant = maxilla ? 1 : 3;
    for (int i = 0; i < 16; ++i) {
        // For i = 10 in the maxilla this gives (1 + 1) * 10 + 2 + 1 = 23, with kind 10 and height
        // kind 86. In the mandible the same i gives tooth 43, with kind 26 and height kind 102.
        const int fdi = (firstQuadrant + i / 8) * 10 + i % 8 + 1;
        WriteToothMeasurement(document, jaw, QStringLiteral("Tooth"), QString::number(fdi), firstKind + i,
                              firstKind + i + 76);
    }
    // No height kind goes with these rows, hence the -1.
    for (const JawMeasurement& m : maxilla ? MaxillaMeasurements : MandibleMeasurements)
        WriteToothMeasurement(document, jaw, QLatin1String(m.element), QLatin1String(m.name), m.kind, -1);
}

void GeometryJobXmlExport::WriteBolton(QDomDocument& document, QDomElement& parent)
{
    // Created before the lookup, so a scene without this analysis still gets an empty Bolton
    // element. The other analysis writers do the same, except WritePont.
    QDomElement element = Child(document, parent, QStringLiteral("Bolton"));
    auto* bolton = Measurements::FindAnalyse<Measurements::BoltonAnalyse>(m_pGeometry->GetAnalyses());
    if (!bolton)
        return;
    // Has to run before the getters below, so that the indices written belong to the measurements
    // as they are at export time. Each analysis writer keeps this order.
    bolton->Calculate();
    QDomElement entire = Child(document, element, QStringLiteral("EntireIndex"));
    entire.setAttribute(QStringLiteral("Value"), Fixed(bolton->GetEntireIndex()));
    entire.setAttribute(QStringLiteral("Expected"), Fixed(bolton->GetEntireIndexExpected()));
    entire.setAttribute(QStringLiteral("Deviation"), Fixed(bolton->GetEntireIndexDeviation()));
    QDomElement partial = Child(document, element, QStringLiteral("PartialIndex"));
    partial.setAttribute(QStringLiteral("Value"), Fixed(bolton->GetPartialIndex()));
    partial.setAttribute(QStringLiteral("Expected"), Fixed(bolton->GetPartialIndexExpected()));
    partial.setAttribute(QStringLiteral("Deviation"), Fixed(bolton->GetPartialIndexDeviation()));
}

void GeometryJobXmlExport::WriteLundstrom(QDomDocument& document, QDomElement& parent)
{
    // Stays in the file without jaws when the scene has no such analysis.
    QDomElement element = Child(document, parent, QStringLiteral("Lundstrom"));
    auto* lundstrom = Measurements::FindAnalyse<Measurements::LundstromAnalyse>(m_pGeometry->GetAnalyses());
    if (!lundstrom)
        return;
    lundstrom->Calculate();
    // Both jaws have the same layout, so one lambda writes them. It captures the document and the
    // Lundstrom element by reference and is used only within this call.
    const auto writeJaw = [&](const QString& name, const Measurements::LundstromAnalyse::Jaw& values) {
        QDomElement jaw = Child(document, element, name);
        // Attribute names count from 1 and the array from 0: segments[0] becomes S1 and
        // segments[5] becomes S6.
        for (int i = 0; i < 6; ++i)
            jaw.setAttribute(QStringLiteral("S%1").arg(i + 1), Fixed(values.segments[static_cast<std::size_t>(i)]));
        jaw.setAttribute(QStringLiteral("Discrepancy"), Fixed(values.discrepancy));
    };
    writeJaw(QStringLiteral("Maxilla"), lundstrom->GetMaxilla());
    writeJaw(QStringLiteral("Mandible"), lundstrom->GetMandible());
}

void GeometryJobXmlExport::WriteTonn(QDomDocument& document, QDomElement& parent)
{
    QDomElement element = Child(document, parent, QStringLiteral("Tonn"));
    auto* tonn = Measurements::FindAnalyse<Measurements::TonnAnalyse>(m_pGeometry->GetAnalyses());
    if (!tonn)
        return;
    tonn->Calculate();
    const Measurements::TonnAnalyse::Result& r = tonn->GetResult();
    // Index and norm concern both jaws and therefore sit on the Tonn element itself; the incisor
    // sums follow per jaw.
    element.setAttribute(QStringLiteral("Value"), Fixed(r.index));
    element.setAttribute(QStringLiteral("Expected"), Fixed(r.norm));
    QDomElement maxilla = Child(document, element, QStringLiteral("Maxilla"));
    maxilla.setAttribute(QStringLiteral("Measured"), Fixed(r.upperIncisors));
    maxilla.setAttribute(QStringLiteral("Expected"), Fixed(r.expectedUpperIncisors));
    // Measured minus expected, so a negative figure means smaller than expected. The difference is
    // formed before rounding and can differ in the last digit from the printed numbers: 30.004 and
    // 28.996 are written as 30.00 and 29.00, but the deviation as 1.01.
    maxilla.setAttribute(QStringLiteral("Deviation"), Fixed(r.upperIncisors - r.expectedUpperIncisors));
    QDomElement mandible = Child(document, element, QStringLiteral("Mandible"));
    mandible.setAttribute(QStringLiteral("Measured"), Fixed(r.lowerIncisors));
    mandible.setAttribute(QStringLiteral("Expected"), Fixed(r.expectedLowerIncisors));
    mandible.setAttribute(QStringLiteral("Deviation"), Fixed(r.lowerIncisors - r.expectedLowerIncisors));
}

void GeometryJobXmlExport::WritePopovith(QDomDocument& document, QDomElement& parent)
{
    QDomElement element = Child(document, parent, QStringLiteral("Popovith"));
    auto* popovich = Measurements::FindAnalyse<Measurements::PopovithAnalyse>(m_pGeometry->GetAnalyses());
    if (!popovich)
        return;
    popovich->Calculate();
    const Measurements::PopovithAnalyse::Result& r = popovich->GetResult();
    QDomElement maxilla = Child(document, element, QStringLiteral("Maxilla"));
    // One expected value serves both sides of a jaw, so it stands on the jaw element, while each
    // side carries its own measured value and deviation.
    maxilla.setAttribute(QStringLiteral("Expected"), Fixed(r.maxillaExpected));
    QDomElement side = Child(document, maxilla, QStringLiteral("LeftSide"));
    SetMeasured(side, r.maxillaLeft, r.maxillaLeftDeviation);
    // Reusing the variable only points the handle at a new node; the LeftSide element already
    // filled stays in the tree unchanged. The attributes must be set before the handle moves on.
    side = Child(document, maxilla, QStringLiteral("RightSide"));
    SetMeasured(side, r.maxillaRight, r.maxillaRightDeviation);
    QDomElement mandible = Child(document, element, QStringLiteral("Mandible"));
    mandible.setAttribute(QStringLiteral("Expected"), Fixed(r.mandibleExpected));
    side = Child(document, mandible, QStringLiteral("LeftSide"));
    SetMeasured(side, r.mandibleLeft, r.mandibleLeftDeviation);
    side = Child(document, mandible, QStringLiteral("RightSide"));
    SetMeasured(side, r.mandibleRight, r.mandibleRightDeviation);
}

void GeometryJobXmlExport::WritePont(QDomDocument& document, QDomElement& parent)
{
    // Looked up before anything is created, so without this analysis the file has no Pont element
    // at all, where the other analyses leave an empty one.
    auto* pont = Measurements::FindAnalyse<Measurements::PontAnalyse>(m_pGeometry->GetAnalyses());
    if (!pont)
        return;
    QDomElement element = Child(document, parent, QStringLiteral("Pont"));
    pont->Calculate();
    const Measurements::PontAnalyse::Result& r = pont->GetResult();
    element.setAttribute(QStringLiteral("UpperIncisorsSum"), Fixed(r.upperIncisors));
    // Setting an attribute on the returned temporary works because it refers to the node already
    // appended to the tree.
    Child(document, element, QStringLiteral("AnteriorWidth"))
        .setAttribute(QStringLiteral("Expected"), Fixed(r.expectedAnteriorWidth));
    Child(document, element, QStringLiteral("PosteriorWidth"))
        .setAttribute(QStringLiteral("Expected"), Fixed(r.expectedPosteriorWidth));
    // The expected widths are shared by both jaws and were written above, so a jaw only gets its
    // deviations. They are nested one level deeper, under elements of the same names as the shared
    // ones.
    const auto writeJaw = [&](const QString& name, double anterior, double posterior) {
        QDomElement jaw = Child(document, element, name);
        Child(document, jaw, QStringLiteral("AnteriorWidth")).setAttribute(QStringLiteral("Deviation"), Fixed(anterior));
        Child(document, jaw, QStringLiteral("PosteriorWidth")).setAttribute(QStringLiteral("Deviation"), Fixed(posterior));
    };
    writeJaw(QStringLiteral("Maxilla"), r.maxillaAnteriorDeviation, r.maxillaPosteriorDeviation);
    writeJaw(QStringLiteral("Mandible"), r.mandibleAnteriorDeviation, r.mandiblePosteriorDeviation);
}

void GeometryJobXmlExport::WriteKorkhaus(QDomDocument& document, QDomElement& parent)
{
    QDomElement element = Child(document, parent, QStringLiteral("Korkhaus"));
    auto* korkhaus = Measurements::FindAnalyse<Measurements::KorkhausAnalyse>(m_pGeometry->GetAnalyses());
    if (!korkhaus)
        return;
    korkhaus->Calculate();
    const Measurements::KorkhausAnalyse::Result& r = korkhaus->GetResult();
    // A single incisor sum is the basis for both jaws, so it is written once, on the Korkhaus
    // element.
    element.setAttribute(QStringLiteral("Measured"), Fixed(r.upperIncisors));
    QDomElement maxilla = Child(document, element, QStringLiteral("Maxilla"));
    maxilla.setAttribute(QStringLiteral("Expected"), Fixed(r.expectedMaxillaLength));
    // Taken from the analysis as it stands, unlike in WriteTonn, where the deviation is worked out
    // while writing.
    maxilla.setAttribute(QStringLiteral("Deviation"), Fixed(r.maxillaDeviation));
    QDomElement mandible = Child(document, element, QStringLiteral("Mandible"));
    mandible.setAttribute(QStringLiteral("Expected"), Fixed(r.expectedMandibleLength));
    mandible.setAttribute(QStringLiteral("Deviation"), Fixed(r.mandibleDeviation));
}

void GeometryJobXmlExport::WriteAnterio(QDomDocument& document, QDomElement& parent)
{
    QDomElement element = Child(document, parent, QStringLiteral("Anterio"));
    auto* anterio = Measurements::FindAnalyse<Measurements::AnterioAnalyse>(m_pGeometry->GetAnalyses());
    if (!anterio)
        return;
    anterio->Calculate();
    // The whole result is this one attribute; the element has no children.
    element.setAttribute(QStringLiteral("Ratio"), Fixed(anterio->GetResult().ratio));
}

void GeometryJobXmlExport::WritePARIndex(QDomDocument& document, QDomElement& parent)
{
    QDomElement element = Child(document, parent, QStringLiteral("PARIndex"));
    auto* par = Measurements::FindAnalyse<Measurements::PARIndexAnalyse>(m_pGeometry->GetAnalyses());
    if (!par)
        return;
    par->Calculate();
    const Measurements::PARIndexAnalyse::Result& r = par->GetResult();
    // The position in this table decides the element name: the six segments become Item1 to Item6
    // and components[0] to components[4] become Item7 to Item11. Inserting a row anywhere but at
    // the end renames the items after it for whoever reads the file.
    const struct {
        const char* name;
        int value;
    } items[] = {{"Upper right segment", r.upperRight},
                 {"Upper anterior segment", r.upperAnterior},
                 {"Upper left segment", r.upperLeft},
                 {"Lower right segment", r.lowerRight},
                 {"Lower anterior segment", r.lowerAnterior},
                 {"Lower left segment", r.lowerLeft},
                 {"Right buccal occlusion", r.components[0]},
                 {"Overjet", r.components[1]},
                 {"Overbite", r.components[2]},
                 {"Centerline", r.components[3]},
                 {"Left buccal occlusion", r.components[4]}};
    int number = 1;
    for (const auto& item : items) {
        QDomElement child = Child(document, element, QStringLiteral("Item%1").arg(number++));
        child.setAttribute(QStringLiteral("Name"), QLatin1String(item.name));
        // Whole numbers, so without the two decimals of Fixed, but in the same locale.
        child.setAttribute(QStringLiteral("Value"), QLocale().toString(item.value));
    }
    // The total comes from the analysis and is not added up from the items above. Setting it after
    // the children makes no difference to the file, as attributes belong to the start tag.
    element.setAttribute(QStringLiteral("Sum"), QLocale().toString(par->GetTotal()));
}

void GeometryJobXmlExport::WriteFreeMeasurements(QDomDocument& document, QDomElement& parent)
{
    // Takes the entries as they are listed, without the completeness test used for teeth. The list
    // must not hold null pointers, as they are used unchecked.
    for (const Measurements::Measurement* measurement : m_pGeometry->GetMeasurements()) {
        QDomElement element = Child(document, parent, QStringLiteral("Measurement"));
        element.setAttribute(QStringLiteral("Unit"), QString::fromStdWString(measurement->GetUnit()));
        element.setAttribute(QStringLiteral("Value"), Fixed(measurement->GetValue()));
        element.setAttribute(QStringLiteral("Name"), QString::fromStdWString(measurement->GetName()));
    }
}

void GeometryJobXmlExport::WriteMeasurementsPrograms(QDomDocument& document, QDomElement& parent)
{
    // A scene may have no program list; then nothing is added. There is no element around the
    // programs: each becomes a direct child of the parent, which DoThreadJob passes as the Model
    // element.
    const Measurements::MacroProgramList* programs = m_pGeometry->GetMacroPrograms();
    if (!programs)
        return;
    for (const Measurements::MacroProgram* program : programs->GetPrograms()) {
        // Created before its items are looked at, so a program without measurements still appears
        // by name.
        QDomElement element = Child(document, parent, QStringLiteral("MeasurementsProgram"));
        element.setAttribute(QStringLiteral("Name"), QString::fromStdWString(program->GetName()));
        for (const Measurements::MacroProgramItem* item : program->GetItems()) {
            // An item may have no measurement attached; it is left out and the remaining items
            // move up.
            const Measurements::Measurement* measurement = item->GetMeasurement();
            if (!measurement)
                continue;
            QDomElement child = Child(document, element, QStringLiteral("Measurement"));
            child.setAttribute(QStringLiteral("Unit"), QString::fromStdWString(measurement->GetUnit()));
            child.setAttribute(QStringLiteral("Value"), Fixed(measurement->GetValue()));
            child.setAttribute(QStringLiteral("Name"), QString::fromStdWString(measurement->GetName()));
        }
    }
}

void GeometryJobXmlExport::WriteOcclusion(QDomDocument& document, QDomElement& parent)
{
    constexpr int classes = GeometryObject::OcclusionClassCount;
    for (const GeometryObject* object : m_pGeometry->GetObjects()) {
        // Cleared for each object, so no counts carry over from the one before.
        int counts[classes] = {};
        float areas[classes] = {};
        object->GetOcclusionStatistics(counts, areas);
        bool any = false;
        for (int count : counts)
            any = any || count != 0;
        // An object whose classes are all zero is left out. As soon as one class has a count, all
        // classes are written, empty ones included, so that a class keeps its position among the
        // Values elements.
        if (!any)
            continue;
        QDomElement element = Child(document, parent, QStringLiteral("Object"));
        element.setAttribute(QStringLiteral("Name"), QString::fromStdWString(object->GetName()));
        for (int i = 0; i < classes; ++i) {
            QDomElement values = Child(document, element, QStringLiteral("Values"));
            // Classes of 0.2 mm from 0 to 1.4 mm, with one below and one above.
            if (i > 0)
                values.setAttribute(QStringLiteral("From"), Fixed(0.2 * (i - 1)));
            // The first class has only To (0.00) and the last only From, as they are open on one
            // side. A class between them has both: i = 3 runs from 0.40 to 0.60.
            if (i < classes - 1)
                values.setAttribute(QStringLiteral("To"), Fixed(0.2 * i));
            // Plain decimal digits whatever the locale, unlike the area and the limits.
            values.setAttribute(QStringLiteral("Count"), QString::number(counts[i], 10));
            values.setAttribute(QStringLiteral("Area"), Fixed(areas[i]));
            // The unit is stated once, on the first class, and applies to the areas of the classes
            // after it too.
            if (i == 0)
                values.setAttribute(QStringLiteral("AreaUnits"), QStringLiteral("mm*mm"));
        }
    }
}

void GeometryJobXmlExport::DoThreadJob()
{
    // The writers use m_pGeometry without checking it, so this test has to stay ahead of them.
    if (!m_pGeometry) {
        SetResult(false);
        return;
    }
    // Read once, before the calculation: the file carries the time the export began, and date and
    // time stay consistent even if midnight passes meanwhile.
    const QDateTime now = QDateTime::currentDateTime();
    Utils::ProgressScope scope(m_pProgress, 100);
    if (m_pProgress) {
        m_pProgress->SetRange(0, 100);
        m_pProgress->SetValue(0);
    }
    // The occlusion is recomputed without driving the progress dialog.
    Utils::Progress* sceneProgress = m_pGeometry->GetProgress();
    // The pointer is kept and put back right after the calculation; leaving between these lines
    // would cost the scene its progress object. WriteOcclusion reads the statistics later, so the
    // calculation has to be done by then.
    m_pGeometry->SetProgress(nullptr);
    m_pGeometry->CalculateOcclusion();
    m_pGeometry->SetProgress(sceneProgress);
    SetProgressValue(25);

    const QString path = QString::fromStdWString(m_FilePath);
    // Only the last part of the path goes into the file, as document type name and as the File
    // attribute, so the folder is not recorded. An empty path gives an empty name here and is
    // rejected when writing.
    const QString fileName = QFileInfo(path).fileName();
    QDomDocument document(DocumentTypeName(fileName));
    QDomElement root = document.createElement(QStringLiteral("Measurements"));
    root.setAttribute(QStringLiteral("Time"), now.time().toString(QStringLiteral("hh:mm:ss")));
    root.setAttribute(QStringLiteral("Date"), now.date().toString(QStringLiteral("yyyy.MM.dd")));
    root.setAttribute(QStringLiteral("Application"), QStringLiteral("Tovo"));
    // The root goes into the document itself; everything after it is attached below through Child.
    document.appendChild(root);
    QDomElement model = Child(document, root, QStringLiteral("Model"));
    model.setAttribute(QStringLiteral("File"), fileName);
    QDomElement maxilla = Child(document, model, QStringLiteral("Maxilla"));
    // The flag selects both the tooth kinds and the measurement table, so it has to match the
    // element passed with it.
    WriteJaw(document, maxilla, true);
    QDomElement mandible = Child(document, model, QStringLiteral("Mandible"));
    WriteJaw(document, mandible, false);
    SetProgressValue(50);

    // The sections appear in the file in the order of the calls from here on, so moving a call
    // changes the layout.
    QDomElement analysis = Child(document, model, QStringLiteral("Analysis"));
    WriteBolton(document, analysis);
    WriteLundstrom(document, analysis);
    WriteTonn(document, analysis);
    WritePopovith(document, analysis);
    WritePont(document, analysis);
    WriteKorkhaus(document, analysis);
    WriteAnterio(document, analysis);
    WritePARIndex(document, analysis);
    QDomElement free = Child(document, model, QStringLiteral("FreeMeasurements"));
    WriteFreeMeasurements(document, free);
    WriteMeasurementsPrograms(document, model);
    QDomElement occlusion = Child(document, model, QStringLiteral("Occlusion"));
    WriteOcclusion(document, occlusion);
    SetProgressValue(60);
    Child(document, model, QStringLiteral("Brackets"));
    SetProgressValue(90);
    Child(document, model, QStringLiteral("Cephalometries"));
    SetProgressValue(100);

    // Written beside the target and moved over it once complete: a file that cannot be written
    // fails the job instead of leaving a part of a file or an old one behind unnoticed.
    const QByteArray text = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + document.toByteArray(1);
    QSaveFile file(path);
    // The order matters: each test runs only if the ones before it passed. A short write counts as
    // a failure too, and commit comes last, since it is what replaces the target. If it is not
    // reached, the temporary file is dropped and an existing file at the path keeps its content.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        Utils::WriteLog("GeometryJobXmlExport::DoThreadJob cannot write '%s': %s", qUtf8Printable(path),
                        qUtf8Printable(file.errorString()));
        SetResult(false);
        return;
    }
    SetResult(true);
}

} // namespace Tovo::Geometry
