#pragma once
// The cephalometry definition file: one XML file per kind of analysis, root "Cephalometry" with
// the containers Points, Lines and Functions. The checks its reader makes and their log lines, the
// unit of each measurement kind, and the built-in help pictures.

#include <QString>
#include <QStringList>

class QDomElement;

namespace Tovo::Cephalometry {

class Cephalometry;

/// Number of measurement kinds (Task 1-8).
constexpr int TaskCount = 8;

/// What argument 0-3 (ARG1-ARG4) of a measurement of kind task designates: 'p' a point, 'l' a
/// line, '-' nothing (also for an unknown kind or argument).
char GetArgumentKind(int task, int argument);

/// The unit of a measurement kind: "mm", "deg", "%", empty for a header, "none" for an unknown kind.
QString GetUnitText(int task);
/// The name of a measurement kind as the definition editor lists it; empty for an unknown kind.
QString GetTaskName(int task);

/// The resource path of built-in help picture 0, 1 or 2 (right profile, left profile, frontal).
QString GetHelpPicturePath(int index);

/// The resource folder of the definitions the program ships (":/resources/cephalometry/definitions/").
QString GetShippedDefinitionsFolder();
/// Gives a cephalometry folder that holds no definition file (".xml") yet a copy of every
/// shipped definition, writable by the user; a folder with definitions is left as it is. False,
/// with one log line, when a copy fails.
bool InstallShippedDefinitions(const QString& folder);

/// The element's attribute, or "unknown" when it has none.
QString GetAttributeOrUnknown(const QDomElement& element, const QString& attribute);
/// Logs one line for an element with errors: "Error in cephalometry file PATH: KIND with name
/// 'NAME' (ID: ID) has following validation errors: E1, E2"; nothing without errors.
void ReportValidationErrors(const QString& path, const QString& kind, const QDomElement& element,
                            const QStringList& errors);
/// The attributes a Point misses: with Function it must also have Arg1 and Arg2.
QStringList PointElementErrors(const QDomElement& element);
/// The attributes a Function misses: Task, ARG1, ARG2 and what its Task uses (2: Sign; 4: ARG3,
/// Angle; 5: Angle; 6: ARG3; 8: ARG3, ARG4). Without Task nothing else is checked.
QStringList FunctionElementErrors(const QDomElement& element);
/// PointElementErrors, logged; whether there were none.
bool ValidatePointElement(const QDomElement& element, const QString& path);
/// FunctionElementErrors, logged; whether there were none.
bool ValidateFunctionElement(const QDomElement& element, const QString& path);

/// Writes the points, lines and functions of the definition to path as a definition file named
/// name, every attribute of every element (ToothPoint only for tooth landmarks; no pictures);
/// false with one log line when the file cannot be written.
bool WriteDefinitionFile(const Cephalometry& definition, const QString& name, const QString& path);

} // namespace Tovo::Cephalometry
