// Reading a cephalometry definition file into an analysis, with the checks of its elements and of
// the references between them.
#include "tovo/cephalometry/Cephalometry.h"

#include "tovo/cephalometry/CephalometryDefinitionFile.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/utils/Files.h"
#include "tovo/utils/Log.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>

#include <vector>

namespace Tovo::Cephalometry {

namespace {

/// The children of container named tag, in document order.
std::vector<QDomElement> Children(const QDomElement& container, const QString& tag)
{
    // A null container has no children, so a section absent from the file simply gives an empty
    // list.
    std::vector<QDomElement> out;
    for (QDomNode node = container.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        // Comments and text between the elements turn into null elements and are passed over.
        if (!element.isNull() && element.tagName() == tag)
            out.push_back(element);
    }
    return out;
}

/// Reads the integer attribute into value when present (not a number reads as 0).
void ReadInt(const QDomElement& element, const char* attribute, int& value)
{
    const QString name = QString::fromLatin1(attribute);
    // Without the attribute the value stays untouched, so the default of the new object stands.
    if (element.hasAttribute(name))
        value = element.attribute(name).toInt(nullptr, 10);
}

void ReadFloat(const QDomElement& element, const char* attribute, float& value)
{
    const QString name = QString::fromLatin1(attribute);
    // QString reads the number with a decimal point whatever the system language is; text that is
    // no number gives 0.
    if (element.hasAttribute(name))
        value = element.attribute(name).toFloat();
}

void ReadText(const QDomElement& element, const char* attribute, std::wstring& value)
{
    const QString name = QString::fromLatin1(attribute);
    // An attribute that is present but empty does replace the value, with an empty text.
    if (element.hasAttribute(name))
        value = element.attribute(name).toStdWString();
}

/// A boolean attribute: true only for the exact text "1".
bool ReadFlag(const QDomElement& element, const char* attribute)
{
    // A missing attribute reads as empty text and so as false; "true" and "01" are false too.
    return element.attribute(QString::fromLatin1(attribute)) == QLatin1String("1");
}

/// "reference ATTRIBUTE N to a missing point" (or line) when index is not a position of a list
/// of count entries.
void CheckReference(const char* attribute, int index, int count, const char* what, QStringList& errors)
{
    // Positions count from 0, so with 5 points index 4 is accepted and 5 is reported. The function
    // just adds a message and does not decide whether the definition is valid.
    if (index < 0 || index >= count)
        errors << QStringLiteral("reference %1 %2 to a missing %3").arg(QLatin1String(attribute)).arg(index).arg(QLatin1String(what));
}

/// Whether two functions agree in everything a study stores of what they measure.
bool SameMeasurement(const CephalometryFunction& a, const CephalometryFunction& b)
{
    // The fourth argument is left out on purpose of the comparison, as it is the value
    // RestoreFourthArguments looks for. Names, norms and deviations may differ as well.
    return a.id == b.id && a.task == b.task && a.arg1 == b.arg1 && a.arg2 == b.arg2 && a.arg3 == b.arg3 &&
           a.angle == b.angle;
}

} // namespace

// The lists hold owning pointers, so the objects are deleted before the lists are cleared.
// Contours, help lines, the name and useR are not touched.
void Cephalometry::ClearDefinition()
{
    for (CephalometryPoint* p : points)
        delete p;
    points.clear();
    for (CephalometryLine* l : lines)
        delete l;
    lines.clear();
    for (CephalometryFunction* f : functions)
        delete f;
    functions.clear();
    for (QImage* picture : helpPictures)
        delete picture;
    helpPictures.clear();
    helpPictureBytes.clear();
}

// Reads all elements first, then checks the references between them, then reports. An invalid
// definition still stays loaded in full; the status alone tells the caller.
DefinitionStatus Cephalometry::Load(const std::wstring& path)
{
    // Clearing comes before opening, so a file that cannot be opened leaves the analysis without
    // points, lines and functions.
    ClearDefinition();
    const QString file = QString::fromStdWString(path);
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        Utils::WriteLog("Can not open cephalometry file '%ls': %ls", path.c_str(),
                        input.errorString().toStdWString().c_str());
        return DefinitionStatus::Unopened;
    }
    Utils::WriteLog("File %ls", input.errorString().toStdWString().c_str());
    QDomDocument document;
    document.setContent(input.readAll());
    const QDomElement root = document.firstChildElement();
    Utils::WriteLog("docElement %ls", root.tagName().toStdWString().c_str());
    // The flag is set anew by each load, while the name keeps its earlier value if the attribute
    // is missing.
    useR = ReadFlag(root, "UseR");
    ReadText(root, "Name", name);

    // Every element's errors, reported in one line per element once the references are checked.
    bool valid = true;
    // The error lists run parallel to the elements and to the loaded objects: entry i of each
    // belongs to the same element.
    std::vector<QStringList> pointErrors, lineErrors, functionErrors;
    const QDomElement pointsNode = root.firstChildElement(QStringLiteral("Points"));
    Utils::WriteLog("node %ls", pointsNode.tagName().toStdWString().c_str());
    const std::vector<QDomElement> pointElements = Children(pointsNode, QStringLiteral("Point"));
    for (const QDomElement& element : pointElements) {
        pointErrors.push_back(PointElementErrors(element));
        // One faulty element makes the result invalid for good, yet its point is still added.
        // Leaving it out would shift the positions of later points, and references are positions.
        valid = valid && pointErrors.back().isEmpty();
        auto* point = new CephalometryPoint();
        ReadInt(element, "ID", point->id);
        ReadText(element, "Name", point->name);
        ReadText(element, "Sign", point->sign);
        ReadText(element, "Desc", point->description);
        ReadInt(element, "HelpPictureID", point->helpPictureId);
        ReadInt(element, "PictureX", point->pictureX);
        ReadInt(element, "PictureY", point->pictureY);
        ReadInt(element, "Function", point->kind);
        ReadInt(element, "Arg1", point->arg1);
        ReadInt(element, "Arg2", point->arg2);
        ReadInt(element, "ColorR", point->red);
        ReadInt(element, "ColorG", point->green);
        ReadInt(element, "ColorB", point->blue);
        int tooth = 0;
        ReadInt(element, "ToothPoint", tooth);
        // The flag is read as a number, and 1 alone means true; 0, 2 or a missing attribute give
        // false.
        point->isToothPoint = tooth == 1;
        point->placed = false;
        points.push_back(point);
    }
    const std::vector<QDomElement> lineElements =
        Children(root.firstChildElement(QStringLiteral("Lines")), QStringLiteral("Line"));
    // Lines get no element check here; their errors come from the reference check alone, so a line
    // never makes the definition invalid.
    for (const QDomElement& element : lineElements) {
        auto* line = new CephalometryLine();
        ReadInt(element, "ID", line->id);
        ReadText(element, "Name", line->name);
        ReadText(element, "Sign", line->sign);
        ReadInt(element, "P1", line->p1);
        ReadInt(element, "P2", line->p2);
        ReadInt(element, "ColorR", line->red);
        ReadInt(element, "ColorG", line->green);
        ReadInt(element, "ColorB", line->blue);
        // The attribute name must stay spelt like this to match the files. Under another spelling
        // ReadInt would find nothing and the kind would keep its default.
        ReadInt(element, "Pararel", line->kind);
        lines.push_back(line);
    }
    const std::vector<QDomElement> functionElements =
        Children(root.firstChildElement(QStringLiteral("Functions")), QStringLiteral("Function"));
    for (const QDomElement& element : functionElements) {
        functionErrors.push_back(FunctionElementErrors(element));
        valid = valid && functionErrors.back().isEmpty();
        auto* function = new CephalometryFunction();
        ReadInt(element, "ID", function->id);
        ReadText(element, "Name", function->name);
        ReadText(element, "Sign", function->sign);
        ReadInt(element, "Task", function->task);
        ReadFloat(element, "Exp", function->expected);
        ReadFloat(element, "Dev", function->deviation);
        ReadInt(element, "ARG1", function->arg1);
        ReadInt(element, "ARG2", function->arg2);
        ReadInt(element, "ARG3", function->arg3);
        ReadInt(element, "ARG4", function->arg4);
        function->angle = ReadFlag(element, "Angle");
        functions.push_back(function);
    }
    // A picture that cannot be read becomes a null QImage but keeps its place, so the list has
    // three entries after an opened file.
    for (int i = 0; i < 3; ++i)
        helpPictures.push_back(new QImage(GetHelpPicturePath(i)));
    // One slot per help picture, in the same order; they start empty.
    helpPictureBytes.resize(helpPictures.size());

    // References are positions in the lists; one that points past a list is reported and leaves
    // the values that use it undefined, the definition still counting as valid. A derived point
    // that depends on itself makes the definition invalid: nothing could ever place it. An
    // element that misses attributes is not checked further.
    lineErrors.resize(lines.size());
    // Counted once all three lists are complete, because a point may refer to a line that comes
    // later in the file.
    const int pointCount = GetPointCount(), lineCount = GetLineCount();
    for (int i = 0; i < pointCount; ++i) {
        const CephalometryPoint& p = *points[static_cast<size_t>(i)];
        QStringList& errors = pointErrors[static_cast<size_t>(i)];
        if (!errors.isEmpty())
            continue;
        // The kind decides what the arguments index: 1 takes a line and a point, 2 two points, 3
        // two lines. For kind 1 with four lines, Arg1 = 4 gives "reference Arg1 4 to a missing
        // line".
        if (p.kind == 1) {
            CheckReference("Arg1", p.arg1, lineCount, "line", errors);
            CheckReference("Arg2", p.arg2, pointCount, "point", errors);
        } else if (p.kind == 2) {
            CheckReference("Arg1", p.arg1, pointCount, "point", errors);
            CheckReference("Arg2", p.arg2, pointCount, "point", errors);
        } else if (p.kind == 3) {
            CheckReference("Arg1", p.arg1, lineCount, "line", errors);
            CheckReference("Arg2", p.arg2, lineCount, "line", errors);
        }
        // Runs after the range checks, so one point can report a missing reference and a cycle
        // together.
        if (ComputedFromItself(i)) {
            errors << QStringLiteral("computed from itself through its references");
            valid = false;
        }
    }
    for (int i = 0; i < lineCount; ++i) {
        CheckReference("P1", lines[static_cast<size_t>(i)]->p1, pointCount, "point", lineErrors[static_cast<size_t>(i)]);
        CheckReference("P2", lines[static_cast<size_t>(i)]->p2, pointCount, "point", lineErrors[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < GetFunctionCount(); ++i) {
        const CephalometryFunction& f = *functions[static_cast<size_t>(i)];
        // The argument table is asked just for tasks from 1 to TaskCount. Errors already found in
        // the element are still reported below.
        if (f.task < 1 || f.task > TaskCount)
            continue;
        const int args[4] = {f.arg1, f.arg2, f.arg3, f.arg4};
        static const char* const names[4] = {"ARG1", "ARG2", "ARG3", "ARG4"};
        QStringList& errors = functionErrors[static_cast<size_t>(i)];
        if (!errors.isEmpty())
            continue;
        for (int a = 0; a < 4; ++a) {
            const char kind = GetArgumentKind(f.task, a);
            // '-' marks an argument the task does not use, whose value is ignored. 'p' is checked
            // against the points and any other kind against the lines.
            if (kind != '-')
                CheckReference(names[a], args[a], kind == 'p' ? pointCount : lineCount, kind == 'p' ? "point" : "line",
                               errors);
        }
    }
    // Called for each element, also with an empty list, and in the order points, lines, functions.
    for (size_t i = 0; i < pointElements.size(); ++i)
        ReportValidationErrors(file, QStringLiteral("Point"), pointElements[i], pointErrors[i]);
    for (size_t i = 0; i < lineElements.size(); ++i)
        ReportValidationErrors(file, QStringLiteral("Line"), lineElements[i], lineErrors[i]);
    for (size_t i = 0; i < functionElements.size(); ++i)
        ReportValidationErrors(file, QStringLiteral("Function"), functionElements[i], functionErrors[i]);
    return valid ? DefinitionStatus::Valid : DefinitionStatus::Invalid;
}

// Looks through the definition files in the folder for the one that measures the same as this
// analysis and takes its fourth arguments. They are accepted only if exactly one file matches.
void Cephalometry::RestoreFourthArguments(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    Utils::ListFolder(files, folder, L"*.xml", true, false);
    std::vector<int> fourth;
    int matches = 0;
    for (const std::wstring& file : files) {
        Cephalometry definition(nullptr);
        // Folder and file name are joined with nothing between them, so the folder has to end with
        // its separator. A definition that loads as invalid may still match; just an unopened one
        // is refused.
        if (definition.Load(folder + file) == DefinitionStatus::Unopened || definition.name != name ||
            definition.functions.size() != functions.size())
            continue;
        bool same = true;
        // Functions are compared position by position, so the same functions in another order do
        // not match.
        for (size_t i = 0; same && i < functions.size(); ++i)
            same = SameMeasurement(*functions[i], *definition.functions[i]);
        // The count rises for matching files alone, thanks to the short circuit. A second match is
        // counted but not copied, which is enough to make the result ambiguous.
        if (!same || ++matches > 1)
            continue;
        fourth.clear();
        for (const CephalometryFunction* f : definition.functions)
            fourth.push_back(f->arg4);
    }
    // No match and several matches are both logged, unless the analysis has no functions and
    // nothing was to be restored.
    if (matches != 1 && !functions.empty())
        Utils::WriteLog("Cephalometry::RestoreFourthArguments %d definitions of '%ls' match; fourth arguments unknown",
                        matches, name.c_str());
    for (size_t i = 0; i < functions.size(); ++i) {
        // With a single match, fourth has one entry per function, because the sizes were compared
        // above. Otherwise the argument is set to 0 and marked unknown, so that this 0 is not
        // taken for position 0.
        functions[i]->arg4Known = matches == 1;
        functions[i]->arg4 = matches == 1 ? fourth[i] : 0;
    }
}

} // namespace Tovo::Cephalometry
