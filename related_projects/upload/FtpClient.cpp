/*
 * Runs FTP commands one after another over libcurl and reports their start, progress and end
 * through Qt signals. The public calls only append a command and return its id. StartNext later
 * takes the front command, sets up the curl handle and starts a timer, whose Step calls drive the
 * transfer until Finish reports the result and schedules the next command. Connecting is tested
 * with a plain socket, while curl opens its own connection from the login on. The state shared by
 * these steps sits in the private part, where the busy flag keeps commands from overlapping.
 */
#include "FtpClient.h"

#include <QIODevice>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <mutex>

// The queued commands are members of the client's private part, so their types have linkage.
namespace FtpQueue {

enum class Kind { Connect, Login, Remove, Put, Rename, Close };

struct Command
{
    // Enqueue hands out ids from 1 upwards, so 0 marks an idle command.
    int id = 0;
    Kind kind = Kind::Close;
    QString first;
    QString second;
    // Not owned: the caller keeps the device alive until commandFinished, because Read pulls from
    // it during the upload.
    QIODevice* device = nullptr;
};

} // namespace FtpQueue

namespace {

// A remote name goes into an FTP command line: a line break would start a command of its own.
bool IsPlainName(const QString& name)
{
    // Refusing a slash also limits names to the login directory: "scan.zip" passes, "old/scan.zip"
    // does not.
    return !name.isEmpty() && !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n')) &&
           !name.contains(QLatin1Char('/'));
}

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

struct FtpClient::Private
{
    Security security;
    QString host;
    quint16 port = 21;
    QByteArray user;
    QByteArray password;

    std::deque<FtpQueue::Command> queue;
    FtpQueue::Command current;
    bool busy = false;
    QString error;

    QTimer timer;
    QTcpSocket* probe = nullptr;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // True only while the easy handle is inside the multi handle, so Detach can be called at any
    // time, even twice.
    bool attached = false;
    // curl keeps only the pointer to this list, so it has to live until the transfer is over;
    // Detach frees it.
    curl_slist* quote = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Starts at -1 so that a first report of 0 bytes sent still differs and gets through.
    curl_off_t lastReported = -1;
    qint64 total = 0;

    ~Private()
    {
        // The order matters: the easy handle leaves the multi handle before either is cleaned up.
        Detach();
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        password.fill('\0');
    }

    void Detach()
    {
        if (attached)
            curl_multi_remove_handle(multi, easy);
        attached = false;
        curl_slist_free_all(quote);
        quote = nullptr;
    }

    QByteArray Url(const QString& file) const
    {
        QUrl url;
        url.setScheme(QStringLiteral("ftp"));
        url.setHost(host);
        url.setPort(port);
        url.setPath(QLatin1Char('/') + file);
        return url.toEncoded();
    }

    // Resets the session's handle for a command; the connection itself stays in the multi
    // handle's cache and is used again while host, user and security stay the same.
    void Prepare(const QString& file)
    {
        if (!multi)
            multi = curl_multi_init();
        if (!easy)
            easy = curl_easy_init();
        // A reset clears the options of the previous command, such as upload mode or quote lines,
        // so each option needed has to be set again below.
        curl_easy_reset(easy);
        // Step prefers this buffer over curl's general text, so a message from an earlier command
        // must not remain.
        errorBuffer[0] = '\0';
        const QByteArray url = Url(file);
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(easy, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
        // With AllowPlain, TLS is tried and the session goes on unencrypted if the server refuses
        // it; without it, such a server makes the command fail.
        curl_easy_setopt(easy, CURLOPT_USE_SSL, security.AllowPlain ? CURLUSESSL_TRY : CURLUSESSL_ALL);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!security.CaFile.isEmpty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, security.CaFile.toLocal8Bit().constData());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    }

    void SetQuote(std::initializer_list<QString> lines)
    {
        // Appending copies the text, so the temporary UTF-8 bytes may go.
        for (const QString& line : lines)
            quote = curl_slist_append(quote, line.toUtf8().constData());
        curl_easy_setopt(easy, CURLOPT_QUOTE, quote);
        // Without a body there is no directory listing: curl logs in, sends the quote lines and
        // stops.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    }

    bool Attach()
    {
        attached = curl_multi_add_handle(multi, easy) == CURLM_OK;
        return attached;
    }

    static size_t Read(char* buffer, size_t size, size_t count, void* self)
    {
        QIODevice* device = static_cast<Private*>(self)->current.device;
        const qint64 read = device->read(buffer, static_cast<qint64>(size * count));
        // 0 tells curl that the upload has ended; a device error must not look like that, so it
        // aborts the transfer.
        return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
    }

    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
    {
        auto* d = static_cast<Private*>(self);
        // curl calls this often without new data, so only a changed count is signalled.
        if (sent != d->lastReported) {
            d->lastReported = sent;
            emit d->owner->dataTransferProgress(static_cast<qint64>(sent), d->total);
        }
        return 0;
    }

    FtpClient* owner = nullptr;
};

FtpClient::FtpClient(const Security& security, QObject* parent) : QObject(parent), d(std::make_unique<Private>())
{
    InitCurlOnce();
    d->owner = this;
    d->security = security;
    // With interval 0 the timer fires on each pass of the event loop; it runs only while a
    // transfer is attached.
    d->timer.setInterval(0);
    connect(&d->timer, &QTimer::timeout, this, &FtpClient::Step);
}

FtpClient::~FtpClient() = default;

namespace {
// Ids are unique in the process, so a late report of an earlier client never matches a command
// of a later one.
int Enqueue(std::deque<FtpQueue::Command>& queue, FtpQueue::Kind kind, const QString& first = QString(),
            const QString& second = QString(), QIODevice* device = nullptr)
{
    static std::atomic<int> lastId{0};
    const int id = ++lastId;
    queue.push_back(FtpQueue::Command{id, kind, first, second, device});
    return id;
}
} // namespace

int FtpClient::connectToHost(const QString& host, quint16 port)
{
    const int id = Enqueue(d->queue, FtpQueue::Kind::Connect, host, QString::number(port));
    // Starting from the event loop lets the caller receive the id before commandStarted carries
    // it.
    QTimer::singleShot(0, this, &FtpClient::StartNext);
    return id;
}

int FtpClient::login(const QString& user, const QString& password)
{
    const int id = Enqueue(d->queue, FtpQueue::Kind::Login, user, password);
    QTimer::singleShot(0, this, &FtpClient::StartNext);
    return id;
}

int FtpClient::remove(const QString& file)
{
    const int id = Enqueue(d->queue, FtpQueue::Kind::Remove, file);
    QTimer::singleShot(0, this, &FtpClient::StartNext);
    return id;
}

int FtpClient::put(QIODevice* device, const QString& file)
{
    const int id = Enqueue(d->queue, FtpQueue::Kind::Put, file, QString(), device);
    QTimer::singleShot(0, this, &FtpClient::StartNext);
    return id;
}

int FtpClient::rename(const QString& oldName, const QString& newName)
{
    const int id = Enqueue(d->queue, FtpQueue::Kind::Rename, oldName, newName);
    QTimer::singleShot(0, this, &FtpClient::StartNext);
    return id;
}

int FtpClient::close()
{
    // Queued like the rest, so commands issued earlier finish first.
    const int id = Enqueue(d->queue, FtpQueue::Kind::Close);
    QTimer::singleShot(0, this, &FtpClient::StartNext);
    return id;
}

QString FtpClient::errorString() const
{
    // Holds the latest failure and is not cleared by a later success, so it is meaningful after
    // commandFinished reports an error.
    return d->error;
}

void FtpClient::StartNext()
{
    // Each queued command schedules a call, and so does Finish; surplus calls end here.
    if (d->busy || d->queue.empty())
        return;
    d->busy = true;
    d->current = d->queue.front();
    d->queue.pop_front();
    const FtpQueue::Command& command = d->current;
    emit commandStarted(command.id);

    bool sendable = true;
    switch (command.kind) {
    case FtpQueue::Kind::Connect: {
        d->host = command.first;
        d->port = static_cast<quint16>(command.second.toUInt());
        d->probe = new QTcpSocket(this);
        connect(d->probe, &QTcpSocket::connected, this, [this] {
            d->probe->abort();
            // The socket is still emitting this signal, so its deletion is deferred.
            d->probe->deleteLater();
            d->probe = nullptr;
            Finish(false);
        });
        connect(d->probe, &QTcpSocket::errorOccurred, this, [this] {
            d->error = d->probe->errorString();
            d->probe->deleteLater();
            d->probe = nullptr;
            Finish(true);
        });
        d->probe->connectToHost(d->host, d->port);
        return;
    }
    case FtpQueue::Kind::Login:
        d->user = command.first.toUtf8();
        d->password = command.second.toUtf8();
        d->Prepare(QString());
        // Fetches nothing, but makes curl connect and log in, so wrong credentials show up here.
        curl_easy_setopt(d->easy, CURLOPT_NOBODY, 1L);
        break;
    case FtpQueue::Kind::Remove:
        sendable = IsPlainName(command.first);
        if (!sendable)
            break;
        d->Prepare(QString());
        d->SetQuote({QStringLiteral("DELE ") + command.first});
        break;
    case FtpQueue::Kind::Rename:
        sendable = IsPlainName(command.first) && IsPlainName(command.second);
        if (!sendable)
            break;
        d->Prepare(QString());
        // Both lines travel in one list because RNTO must directly follow RNFR on the same
        // connection; if RNFR is refused, curl stops before RNTO.
        d->SetQuote({QStringLiteral("RNFR ") + command.first, QStringLiteral("RNTO ") + command.second});
        break;
    case FtpQueue::Kind::Put:
        // The name is checked first, so a refused name leaves the device unopened.
        sendable = IsPlainName(command.first) && command.device &&
                   command.device->open(QIODevice::ReadOnly);
        if (!sendable)
            break;
        d->Prepare(command.first);
        d->total = command.device->size();
        d->lastReported = -1;
        curl_easy_setopt(d->easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(d->easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(d->total));
        curl_easy_setopt(d->easy, CURLOPT_READFUNCTION, &Private::Read);
        curl_easy_setopt(d->easy, CURLOPT_READDATA, d.get());
        curl_easy_setopt(d->easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(d->easy, CURLOPT_XFERINFOFUNCTION, &Private::Progress);
        curl_easy_setopt(d->easy, CURLOPT_XFERINFODATA, d.get());
        break;
    case FtpQueue::Kind::Close:
        // Cleaning up the multi handle says goodbye (QUIT) on its cached connection.
        if (d->easy)
            curl_easy_cleanup(d->easy);
        if (d->multi)
            curl_multi_cleanup(d->multi);
        // Null handles make Prepare create new ones if another command follows.
        d->easy = nullptr;
        d->multi = nullptr;
        Finish(false);
        return;
    }

    if (!sendable || !d->easy || !d->Attach()) {
        d->error = QStringLiteral("the command cannot be sent");
        Finish(true);
        return;
    }
    d->timer.start();
}

void FtpClient::Step()
{
    int running = 0;
    curl_multi_perform(d->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(d->multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Copied before Detach, since removing the handle invalidates the message.
        const CURLcode result = message->data.result;
        if (result != CURLE_OK)
            d->error = QString::fromUtf8(d->errorBuffer[0] ? d->errorBuffer : curl_easy_strerror(result));
        d->timer.stop();
        d->Detach();
        Finish(result != CURLE_OK);
        return;
    }
}

void FtpClient::Finish(bool error)
{
    // The id is saved before the reset, and busy is cleared before the signal, so slots see an
    // idle client. A failure does not empty the queue: the next command still runs.
    const int id = d->current.id;
    d->busy = false;
    d->current = FtpQueue::Command();
    emit commandFinished(id, error);
    QTimer::singleShot(0, this, &FtpClient::StartNext);
}
