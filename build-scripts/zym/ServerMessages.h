#pragma once
// The messages the production service left for the user, as start-up receives them: a JSON
// array of objects with "id", "message", "href" and "url".
#include "tovo/components/MessageWidget.h"

#include <QByteArray>

#include <vector>

class ServerMessages
{
public:
    /// The messages of the text, in its order. An element that is no object is logged ("Invalid
    /// JSON object") and left out; a text that yields no message is logged once ("Ivalid JSON
    /// array"). An empty text yields nothing and logs nothing.
    static std::vector<Tovo::Components::ServerMessage> Parse(const QByteArray& text);
    /// Shows the messages of the text page by page until the user closes them; nothing without
    /// a message.
    static void Show(const QByteArray& text);
};
