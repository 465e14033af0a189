#pragma once
// The server messages the program has listed, newest first, with the user's wish not to see
// each again, kept across runs in a small XML file in the data folder; and the ids read in this
// run, kept in memory only.
#include <QString>

#include <list>
#include <map>
#include <utility>
#include <vector>

namespace Tovo::ApplicationSettings {

class MessageHistory
{
public:
    /// The process-wide history (file: application folder + application name + "Messages.xml"),
    /// read again from its file on every call; the first call creates a missing file.
    static MessageHistory* Instance();

    /// A history kept in the file at path; nothing is read yet.
    explicit MessageHistory(const QString& path);

    /// Reads the entries (the read ids stay); false (no entries) for a missing or damaged file.
    bool Load();
    /// Writes the whole file atomically; false (the file as it was) when it cannot be written.
    bool Save();
    /// Lists a new id first with its skip flag (a listed id is left alone), keeps the 50
    /// newest and saves; false only when the save failed.
    bool Add(int id, bool skip);
    /// The skip flag of the id; false when it is not listed.
    bool IsSkipped(int id) const;
    /// Sets the skip flag of a listed id and saves; nothing for an id not listed.
    bool SetSkipped(int id, bool skip);
    /// Records the id as read in this run.
    void MarkRead(int id) { readIds[id] = true; }
    /// The ids read in this run, ascending.
    std::vector<int> GetReadMessages() const;

    /// The entries (id, skip), newest first.
    const std::list<std::pair<int, bool>>& Entries() const { return entries; }

    /// At most this many entries are kept.
    static constexpr std::size_t MaximumCount = 50;

private:
    QString path;
    std::list<std::pair<int, bool>> entries;
    std::map<int, bool> readIds;
};

} // namespace Tovo::ApplicationSettings
