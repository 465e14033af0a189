#pragma once
// The production server's access data, held process-wide: set once before the upload worker
// starts, read as a fresh copy at every connection.

#include <string>

namespace Tovo::ApplicationSettings {
class Settings;
}

struct UploadAccess
{
    std::string Host;
    int Port = 21;
    std::string User;
    std::string Password;
    bool AllowPlainFtp = false;
    std::string CaFile;

    /// Host, user and password are all given.
    bool IsComplete() const;

    /// The server account of the settings (the password comes from the secret store).
    static UploadAccess FromSettings(const Tovo::ApplicationSettings::Settings& settings);

    /// The process-wide values.
    static void Set(const UploadAccess& access);
    static UploadAccess Get();
};
