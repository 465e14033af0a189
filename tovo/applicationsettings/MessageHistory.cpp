#include "tovo/applicationsettings/MessageHistory.h"

#include "tovo/applicationsettings/Settings.h"
#include "tovo/applicationsettings/XmlStateFile.h"

#include <QFile>

#include <memory>

namespace Tovo::ApplicationSettings {

MessageHistory* MessageHistory::Instance()
{
    static const KeptUntilExit<MessageHistory> kept([] {
        auto created = std::make_unique<MessageHistory>(QString::fromStdWString(
            Settings::Instance().GetApplicationFolder() + Settings::GetApplicationName() + L"Messages.xml"));
        if (!QFile::exists(created->path))
            created->Save();
        return created;
    }());
    MessageHistory* history = kept.Get();
    history->Load();
    return history;
}

MessageHistory::MessageHistory(const QString& path) : path(path) {}

bool MessageHistory::Load()
{
    entries.clear();
    QDomDocument document;
    const QDomNode messages = ReadXmlStateSection(path, QStringLiteral("Messages"), document);
    if (messages.isNull())
        return false;
    for (QDomNode node = messages.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.tagName() != QLatin1String("Msg"))
            continue;
        const int id = element.attribute(QStringLiteral("id")).toInt();
        if (id > 0)
            entries.emplace_back(id, element.attribute(QStringLiteral("skip")).toInt() == 1);
    }
    return true;
}

bool MessageHistory::Save()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("MessageHistory"));
    document.appendChild(root);
    QDomElement messages = document.createElement(QStringLiteral("Messages"));
    root.appendChild(messages);
    for (const auto& [id, skip] : entries) {
        QDomElement message = document.createElement(QStringLiteral("Msg"));
        message.setAttribute(QStringLiteral("id"), id);
        message.setAttribute(QStringLiteral("skip"), skip ? 1 : 0);
        messages.appendChild(message);
    }
    return WriteXmlStateFile(path, document);
}

bool MessageHistory::Add(int id, bool skip)
{
    for (const auto& entry : entries) {
        if (entry.first == id)
            return true;
    }
    entries.emplace_front(id, skip);
    while (entries.size() > MaximumCount)
        entries.pop_back();
    return Save();
}

bool MessageHistory::IsSkipped(int id) const
{
    for (const auto& [listed, skip] : entries) {
        if (listed == id)
            return skip;
    }
    return false;
}

bool MessageHistory::SetSkipped(int id, bool skip)
{
    for (auto& entry : entries) {
        if (entry.first == id) {
            entry.second = skip;
            return Save();
        }
    }
    return true;
}

std::vector<int> MessageHistory::GetReadMessages() const
{
    std::vector<int> ids;
    for (const auto& [id, read] : readIds) {
        if (read)
            ids.push_back(id);
    }
    return ids;
}

} // namespace Tovo::ApplicationSettings
