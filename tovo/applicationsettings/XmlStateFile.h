#pragma once
// The small XML state files of the program (message and upload histories): written whole and
// atomically, as the declaration line and the document indented by one space.
#include <QDomDocument>
#include <QString>

#include <memory>
#include <utility>

namespace Tovo::ApplicationSettings {

/// Writes the document to path beside it and renames it over the file; false, the file as it
/// was, when it could not be written completely.
bool WriteXmlStateFile(const QString& path, const QDomDocument& document);

/// Reads the document at path and returns the first child named section of its root element;
/// a null node when the file cannot be opened or has no such section.
QDomNode ReadXmlStateSection(const QString& path, const QString& section, QDomDocument& document);

/// Holds the process-wide object of a state file for the whole run and writes its file once
/// more when the program ends (another copy of the program may have written it meanwhile).
template <class State> class KeptUntilExit
{
public:
    explicit KeptUntilExit(std::unique_ptr<State> kept) : state(std::move(kept)) {}
    ~KeptUntilExit() { state->Save(); }
    KeptUntilExit(const KeptUntilExit&) = delete;
    KeptUntilExit& operator=(const KeptUntilExit&) = delete;
    State* Get() const { return state.get(); }

private:
    std::unique_ptr<State> state;
};

} // namespace Tovo::ApplicationSettings
