/*
 * Turns a JSON text into message records and shows them in a modal dialog; Show relies on Parse
 * for the decoding and opens no dialog when that yields nothing.
 */
#include "ServerMessages.h"

#include "tovo/utils/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::vector<Tovo::Components::ServerMessage> ServerMessages::Parse(const QByteArray& text)
{
    std::vector<Tovo::Components::ServerMessage> messages;
    if (text.isEmpty())
        return messages;
    // Text that is not valid JSON, or whose top level is no array, gives an empty array here, so
    // the loop is skipped.
    for (const QJsonValue& element : QJsonDocument::fromJson(text).array()) {
        if (!element.isObject()) {
            Tovo::Utils::WriteLog("Invalid JSON object");
            continue;
        }
        const QJsonObject object = element.toObject();
        // A missing or wrongly typed field becomes 0 or an empty string; the message is still
        // kept.
        messages.push_back({object.value(QStringLiteral("id")).toInt(), object.value(QStringLiteral("message")).toString(),
                            object.value(QStringLiteral("href")).toString(),
                            object.value(QStringLiteral("url")).toString()});
    }
    if (messages.empty())
        Tovo::Utils::WriteLog("Ivalid JSON array");
    return messages;
}

void ServerMessages::Show(const QByteArray& text)
{
    const std::vector<Tovo::Components::ServerMessage> messages = Parse(text);
    if (messages.empty())
        return;
    Tovo::Components::MessageWidget pages(messages, nullptr);
    pages.exec();
}
