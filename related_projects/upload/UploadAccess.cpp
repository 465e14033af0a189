#include "UploadAccess.h"

#include "tovo/applicationsettings/Settings.h"

#include <QString>

#include <mutex>

namespace {

std::mutex& Guard()
{
    static std::mutex guard;
    return guard;
}

UploadAccess& Current()
{
    static UploadAccess access;
    return access;
}

std::string Utf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

} // namespace

bool UploadAccess::IsComplete() const
{
    return !Host.empty() && !User.empty() && !Password.empty();
}

UploadAccess UploadAccess::FromSettings(const Tovo::ApplicationSettings::Settings& settings)
{
    const auto& server = settings.UploadServer;
    UploadAccess access;
    access.Host = Utf8(server.Host);
    access.Port = server.Port;
    access.User = Utf8(server.User);
    access.Password = Utf8(settings.GetUploadServerPassword());
    access.AllowPlainFtp = server.AllowPlainFtp;
    access.CaFile = Utf8(server.CaFile);
    return access;
}

void UploadAccess::Set(const UploadAccess& access)
{
    const std::lock_guard<std::mutex> lock(Guard());
    Current() = access;
}

UploadAccess UploadAccess::Get()
{
    const std::lock_guard<std::mutex> lock(Guard());
    return Current();
}
