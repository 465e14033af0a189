#include "tovo/cephalometry/CephalometryDefinitionFile.h"

#include "tovo/utils/Log.h"

#include <QCoreApplication>
#include <QDomElement>

namespace Tovo::Cephalometry {

namespace {

/// Appends "missing attribute NAME" for each of the attributes the element lacks.
void RequireAttributes(const QDomElement& element, const QStringList& attributes, QStringList& errors)
{
    for (const QString& attribute : attributes)
        if (!element.hasAttribute(attribute))
            errors << QStringLiteral("missing attribute ") + attribute;
}

} // namespace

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
    static const char* const paths[] = {":/resources/cephalometry/cephalometry_right.png",
                                        ":/resources/cephalometry/cephalometry_left.png",
                                        ":/resources/cephalometry/cephalometry_rus.png"};
    return index >= 0 && index < 3 ? QString::fromLatin1(paths[index]) : QString();
}

QString GetAttributeOrUnknown(const QDomElement& element, const QString& attribute)
{
    return element.hasAttribute(attribute) ? element.attribute(attribute) : QStringLiteral("unknown");
}

void ReportValidationErrors(const QString& path, const QString& kind, const QDomElement& element,
                            const QStringList& errors)
{
    if (errors.isEmpty())
        return;
    const QString line = QStringLiteral("Error in cephalometry file %1: %2 with name '%3' (ID: %4) has following "
                                        "validation errors: %5")
                             .arg(path, kind, GetAttributeOrUnknown(element, QStringLiteral("Name")),
                                  GetAttributeOrUnknown(element, QStringLiteral("ID")), errors.join(QStringLiteral(", ")));
    Utils::WriteLog("%s", line.toUtf8().constData());
}

QStringList PointElementErrors(const QDomElement& element)
{
    QStringList errors;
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
        RequireAttributes(element, {QStringLiteral("ARG1"), QStringLiteral("ARG2")}, errors);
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

} // namespace Tovo::Cephalometry
