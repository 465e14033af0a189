/*
 * Holds the rules of the definition XML format and writes definitions in it. Tables indexed by the
 * task number give a measurement's argument kinds, unit and name, and an unknown number gets a
 * neutral answer instead of an index out of bounds. The element checks first collect the missing
 * attributes in a list, then log them as one line and reduce them to a yes or no. The writer puts
 * out points, lines and functions in their stored order, because the references between them are
 * positions. A separate step fills an empty folder with the shipped definitions.
 */
#include "tovo/cephalometry/CephalometryDefinitionFile.h"

#include "tovo/cephalometry/Cephalometry.h"
#include "tovo/cephalometry/CephalometryFunction.h"
#include "tovo/cephalometry/CephalometryLine.h"
#include "tovo/cephalometry/CephalometryPoint.h"
#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace Tovo::Cephalometry {

namespace {

/// Appends "missing attribute NAME" for each of the attributes the element lacks.
void RequireAttributes(const QDomElement& element, const QStringList& attributes, QStringList& errors)
{
    // Only presence counts: an attribute with an empty value passes. The loop goes on after a
    // miss, so one log line can name all of them.
    for (const QString& attribute : attributes)
        if (!element.hasAttribute(attribute))
            errors << QStringLiteral("missing attribute ") + attribute;
}

/// Attributes in the order given; integers in decimal, texts as they are.
void WriteAttributes(QXmlStreamWriter& xml, std::initializer_list<std::pair<const char*, QString>> attributes)
{
    // The stream writer accepts attributes only directly after a start element, so this must run
    // before any child or end element is written.
    for (const auto& [name, value] : attributes)
        xml.writeAttribute(QLatin1String(name), value);
}

QString Text(const std::wstring& text) { return QString::fromStdWString(text); }

/// A norm or deviation: 6 significant digits, no trailing zeros ("82", "1.5", "0.01", "1e+06").
QString Real(float value) { return QString::number(static_cast<double>(value), 'g', 6); }

} // namespace

char GetArgumentKind(int task, int argument)
{
    // One row per task, one letter per argument. Task 6 has the row "ppl-", so argument 2 is a
    // line and argument 3 is nothing. The range test below comes before the lookup, which makes
    // task 0 or 9 give '-'.
    static const char* const kinds[TaskCount] = {"pp--", "pl--", "ll--", "ppp-", "ll--", "ppl-", "----", "pppp"};
    return task >= 1 && task <= TaskCount && argument >= 0 && argument < 4 ? kinds[task - 1][argument] : '-';
}

QString GetUnitText(int task)
{
    switch (task) {
    case 1:
    case 2:
    case 3:
    case 6:
        return QStringLiteral("mm");
    case 4:
    case 5:
        return QStringLiteral("deg");
    case 7:
        return QString();
    case 8:
        return QStringLiteral("%");
    default:
        return QStringLiteral("none");
    }
}

QString GetTaskName(int task)
{
    // The order is that of the task numbers, from 1. QT_TRANSLATE_NOOP only marks the texts for
    // extraction; the translation happens at each call, under the same context "Cephalometry", or
    // the lookup would not find them.
    static const char* const names[TaskCount] = {
        QT_TRANSLATE_NOOP("Cephalometry", "Distance point-point"),
        QT_TRANSLATE_NOOP("Cephalometry", "Distance point-line"),
        QT_TRANSLATE_NOOP("Cephalometry", "Distance line-line"),
        QT_TRANSLATE_NOOP("Cephalometry", "Angle with 3 points"),
        QT_TRANSLATE_NOOP("Cephalometry", "Angle with 2 lines"),
        QT_TRANSLATE_NOOP("Cephalometry", "Distance point-point on plane"),
        QT_TRANSLATE_NOOP("Cephalometry", "Header"),
        QT_TRANSLATE_NOOP("Cephalometry", "Proportion"),
    };
    return task >= 1 && task <= TaskCount ? QCoreApplication::translate("Cephalometry", names[task - 1]) : QString();
}

QString GetHelpPicturePath(int index)
{
    // The bound 3 in the test below is the length of this list, so both must change together.
    static const char* const paths[] = {":/resources/cephalometry/cephalometry_right.png",
                                        ":/resources/cephalometry/cephalometry_left.png",
                                        ":/resources/cephalometry/cephalometry_rus.png"};
    return index >= 0 && index < 3 ? QString::fromLatin1(paths[index]) : QString();
}

QString GetShippedDefinitionsFolder() { return QStringLiteral(":/resources/cephalometry/definitions/"); }

bool InstallShippedDefinitions(const QString& folder)
{
    const QStringList definitionFiles = {QStringLiteral("*.xml")};
    const QDir target(folder);
    // A single definition file is enough to skip the installation, so a shipped definition the
    // user deleted does not come back while another one remains.
    if (!target.entryList(definitionFiles, QDir::Files).isEmpty())
        return true;
    const QDir shipped(GetShippedDefinitionsFolder());
    // QFile::copy neither overwrites a file nor creates a folder, so the target folder must exist
    // beforehand. The first failure ends the loop.
    for (const QString& name : shipped.entryList(definitionFiles, QDir::Files)) {
        const QString copy = target.filePath(name);
        // A copy out of the resources is read-only; the user may replace or delete it.
        if (!QFile::copy(shipped.filePath(name), copy) ||
            !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)) {
            Utils::WriteLog("Can not install the cephalometry definition %s", copy.toUtf8().constData());
            return false;
        }
    }
    return true;
}

QString GetAttributeOrUnknown(const QDomElement& element, const QString& attribute)
{
    // An attribute that is present but empty is returned empty, not as "unknown".
    return element.hasAttribute(attribute) ? element.attribute(attribute) : QStringLiteral("unknown");
}

void ReportValidationErrors(const QString& path, const QString& kind, const QDomElement& element,
                            const QStringList& errors)
{
    if (errors.isEmpty())
        return;
    // The five texts go into one arg call, which replaces all places in a single pass; with
    // chained calls, a name containing "%4" would itself be filled in.
    const QString line = QStringLiteral("Error in cephalometry file %1: %2 with name '%3' (ID: %4) has following "
                                        "validation errors: %5")
                             .arg(path, kind, GetAttributeOrUnknown(element, QStringLiteral("Name")),
                                  GetAttributeOrUnknown(element, QStringLiteral("ID")), errors.join(QStringLiteral(", ")));
    // The text is passed as an argument and not as the format, since names from the file may
    // contain percent signs.
    Utils::WriteLog("%s", line.toUtf8().constData());
}

QStringList PointElementErrors(const QDomElement& element)
{
    QStringList errors;
    // The presence of Function decides, not its value: a free point with Function="0" needs Arg1
    // and Arg2 as well. WriteDefinitionFile writes all three for every point, so its output
    // passes.
    if (element.hasAttribute(QStringLiteral("Function")))
        RequireAttributes(element, {QStringLiteral("Arg1"), QStringLiteral("Arg2")}, errors);
    return errors;
}

bool ValidatePointElement(const QDomElement& element, const QString& path)
{
    const QStringList errors = PointElementErrors(element);
    ReportValidationErrors(path, QStringLiteral("Point"), element, errors);
    return errors.isEmpty();
}

QStringList FunctionElementErrors(const QDomElement& element)
{
    QStringList errors;
    if (!element.hasAttribute(QStringLiteral("Task"))) {
        errors << QStringLiteral("missing attribute Task");
    } else {
        // These two are required for every task, even the header (7), whose arguments designate
        // nothing.
        RequireAttributes(element, {QStringLiteral("ARG1"), QStringLiteral("ARG2")}, errors);
        // A Task that is not a number converts to 0 and lands in the default branch, so nothing
        // beyond ARG1 and ARG2 is required of it.
        switch (element.attribute(QStringLiteral("Task")).toInt()) {
        case 2:
            RequireAttributes(element, {QStringLiteral("Sign")}, errors);
            break;
        case 4:
            RequireAttributes(element, {QStringLiteral("ARG3"), QStringLiteral("Angle")}, errors);
            break;
        case 5:
            RequireAttributes(element, {QStringLiteral("Angle")}, errors);
            break;
        case 6:
            RequireAttributes(element, {QStringLiteral("ARG3")}, errors);
            break;
        case 8:
            RequireAttributes(element, {QStringLiteral("ARG3"), QStringLiteral("ARG4")}, errors);
            break;
        default:
            break;
        }
    }
    return errors;
}

bool ValidateFunctionElement(const QDomElement& element, const QString& path)
{
    const QStringList errors = FunctionElementErrors(element);
    ReportValidationErrors(path, QStringLiteral("Function"), element, errors);
    return errors.isEmpty();
}


bool WriteDefinitionFile(const Cephalometry& definition, const QString& name, const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // part way leaves an existing definition untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Utils::WriteLog("Can not write cephalometry file '%ls': %ls", path.toStdWString().c_str(),
                        file.errorString().toStdWString().c_str());
        return false;
    }
    QXmlStreamWriter xml(&file);
    // The encoding has to be set before writeStartDocument, which states it in the XML
    // declaration.
    xml.setCodec("UTF-8");
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Cephalometry"));
    WriteAttributes(xml, {{"Name", name}, {"UseR", definition.GetUseR() ? "1" : "0"}});
    xml.writeStartElement(QStringLiteral("Points"));
    // The order of the elements carries meaning: Arg1, P1 and ARG1 hold positions in these lists,
    // not IDs, so sorting or skipping a record here would redirect references.
    for (int i = 0; i < definition.GetPointCount(); ++i) {
        const CephalometryPoint& p = *definition.GetPoint(i);
        xml.writeStartElement(QStringLiteral("Point"));
        WriteAttributes(xml, {{"ID", QString::number(p.id)},
                              {"Name", Text(p.name)},
                              {"Sign", Text(p.sign)},
                              {"Desc", Text(p.description)},
                              {"HelpPictureID", QString::number(p.helpPictureId)},
                              {"PictureX", QString::number(p.pictureX)},
                              {"PictureY", QString::number(p.pictureY)},
                              {"Function", QString::number(p.kind)},
                              {"Arg1", QString::number(p.arg1)},
                              {"Arg2", QString::number(p.arg2)},
                              {"ColorR", QString::number(p.red)},
                              {"ColorG", QString::number(p.green)},
                              {"ColorB", QString::number(p.blue)}});
        // The reader knows tooth landmarks: a definition edited and written again keeps them.
        if (p.isToothPoint)
            xml.writeAttribute(QStringLiteral("ToothPoint"), QStringLiteral("1"));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Lines"));
    for (int i = 0; i < definition.GetLineCount(); ++i) {
        const CephalometryLine& l = *definition.GetLine(i);
        xml.writeStartElement(QStringLiteral("Line"));
        // The line's kind is stored under the attribute name Pararel; the spelling belongs to the
        // file format.
        WriteAttributes(xml, {{"ID", QString::number(l.id)},
                              {"Sign", Text(l.sign)},
                              {"Name", Text(l.name)},
                              {"P1", QString::number(l.p1)},
                              {"P2", QString::number(l.p2)},
                              {"ColorR", QString::number(l.red)},
                              {"ColorG", QString::number(l.green)},
                              {"ColorB", QString::number(l.blue)},
                              {"Pararel", QString::number(l.kind)}});
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Functions"));
    for (int i = 0; i < definition.GetFunctionCount(); ++i) {
        const CephalometryFunction& f = *definition.GetFunction(i);
        xml.writeStartElement(QStringLiteral("Function"));
        // All arguments and the angle flag are written even where the task does not use them, so
        // the element meets FunctionElementErrors for any task.
        WriteAttributes(xml, {{"ID", QString::number(f.id)},
                              {"Name", Text(f.name)},
                              {"Sign", Text(f.sign)},
                              {"Task", QString::number(f.task)},
                              {"Exp", Real(f.expected)},
                              {"Dev", Real(f.deviation)},
                              {"ARG1", QString::number(f.arg1)},
                              {"ARG2", QString::number(f.arg2)},
                              {"ARG3", QString::number(f.arg3)},
                              {"ARG4", QString::number(f.arg4)},
                              {"Angle", f.angle ? "1" : "0"}});
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // After a stream error commit is not called, and the destructor of the file then discards the
    // temporary data.
    if (xml.hasError() || !file.commit()) {
        Utils::WriteLog("Can not write cephalometry file '%ls': %ls", path.toStdWString().c_str(),
                        file.errorString().toStdWString().c_str());
        return false;
    }
    return true;
}

} // namespace Tovo::Cephalometry
