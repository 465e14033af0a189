// Feeds arbitrary server bytes through the mailer's reply reader and dialogue, as a hostile
// SMTP server would send them (no socket: the bytes come from a buffer).
#include "tovo/utils/EmailIUtils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace {

void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "SmtpReplyFuzzer";
    static char* argv[] = {name, nullptr};
    // The mailer's diagnostics would drown the fuzzer's output.
    static const QCoreApplication* app = [] {
        qInstallMessageHandler(Silent);
        return new QCoreApplication(argc, argv);
    }();
    (void)app;

    // The first byte chooses whether the channel counts as secure; the rest is server output.
    const bool secure = size > 0 && (data[0] & 1) == 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                     static_cast<int>(size > 0 ? size - 1 : 0));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    Tovo::Utils::EmailIUtils mailer("user", "password", "localhost", 465, 1000);
    QString reply;
    while (Tovo::Utils::EmailIUtils::ReadReply(buffer, &reply)) {
        mailer.HandleReply(reply, secure);
        reply.clear();
    }
    return 0;
}
