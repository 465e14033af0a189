// Uses the secret store from its own process: "write KEY VALUE", "read KEY" or "remove KEY".
// Prints the value read, or whether the store kept the secret in the secret service
// ("persistent") or in memory only ("memory").
#include "tovo/utils/SecretStore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        return 2;
    }
    auto& store = Tovo::Utils::SecretStore::Instance();
    const QString& command = arguments.at(1);
    const QString& key = arguments.at(2);
    QString output;
    if (command == "write" && arguments.size() == 4) {
        output = store.Write(key, arguments.at(3)) ? "persistent" : "memory";
    } else if (command == "read") {
        output = store.Read(key);
    } else if (command == "remove") {
        store.Remove(key);
        output = store.IsPersistent() ? "persistent" : "memory";
    } else {
        return 2;
    }
    std::printf("%s\n", output.toUtf8().constData());
    return 0;
}
