/*
 * Keeps one window program per user. The first start takes an exclusive flock on a lock file in a
 * private folder and listens on a Unix socket beside it. A later start connects there, sends its
 * request as one JSON line and waits until that line is read. claimOrHandOff joins the two paths;
 * listen needs a held lock, and stopListening runs before the lock is released at destruction.
 * Each accepted connection is served by a QLocalSocket child that reads a single line, within
 * limits on length, time and the number of connections at once.
 */
#include "app/shell/SingleInstance.hpp"

#include <QDir>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zentrel::app {
namespace {

// How long a served connection has to send its whole line before it is closed.
constexpr int kReadMs = 2000;
// How long a start waits for the instance it hands its request to to read it.
constexpr int kAnswerMs = 3000;

std::string errnoText() { return std::strerror(errno); }

// Waits for `events` on `fd` until `deadline`; false on a timeout or an error.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // The time left is worked out again on each pass, so a poll interrupted by a signal
        // retries with what remains of the same deadline rather than with a fresh timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// Whether the request written on `fd` was read: the instance closes the
// connection once it has the line, while one that is leaving resets it.
bool requestWasRead(int fd, std::chrono::steady_clock::time_point deadline) {
    // The instance sends nothing back; anything that does arrive is read and dropped while waiting
    // for end of file.
    char answer[64];
    for (;;) {
        if (!waitFor(fd, POLLIN, deadline)) return false;
        const ssize_t got = ::read(fd, answer, sizeof answer);
        // Zero bytes is the orderly close, which means the line was taken; a reset shows up as an
        // error and gives false.
        if (got == 0) return true;
        if (got < 0 && errno != EINTR && errno != EAGAIN) return false;
    }
}

}  // namespace

std::string InstanceRequest::encode() const {
    // Only fields that are set are written: an intent of "Free Up Space" alone gives
    // {"intent":"Free Up Space"} and a newline, which the listener uses to find the end of the
    // line.
    nlohmann::json json = nlohmann::json::object();
    if (intent) json["intent"] = *intent;
    if (category) json["category"] = *category;
    return json.dump() + "\n";
}

std::optional<InstanceRequest> InstanceRequest::decode(const std::string& line) {
    // With exceptions off, malformed JSON parses to a discarded value, which is not an object and
    // so gives nullopt.
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    InstanceRequest request;
    // Unknown keys are ignored and a missing key leaves its field empty, but a known key holding
    // anything other than a string rejects the whole request.
    for (auto [key, field] : {std::pair{"intent", &request.intent}, std::pair{"category", &request.category}}) {
        const auto found = json.find(key);
        if (found == json.end()) continue;
        if (!found->is_string()) return std::nullopt;
        *field = found->get<std::string>();
    }
    return request;
}

bool peerIsThisUser(int descriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // A negative descriptor, a failed query or a short answer all give false, so only a confirmed
    // matching uid counts.
    return descriptor >= 0 && ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           size == sizeof credentials && credentials.uid == ::getuid();
}

std::variant<QString, std::string> SingleInstance::privateFolder(const QString& runtimeFolder,
                                                                 const QString& temporaryFolder) {
    QString folder = runtimeFolder;
    // An empty runtime folder falls back to a per-uid folder in the temporary folder. EEXIST is
    // accepted because the checks below decide whether a folder that is already there can be used.
    if (folder.isEmpty()) {
        folder = QDir(temporaryFolder).filePath(QStringLiteral("zentrel-%1").arg(::getuid()));
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            return folder.toStdString() + ": " + errnoText();
    }
    struct stat status{};
    // lstat does not follow a symbolic link, so a link in that place fails the folder test below
    // instead of being judged by its target.
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0) return folder.toStdString() + ": " + errnoText();
    if (!S_ISDIR(status.st_mode)) return folder.toStdString() + " is not a folder";
    if (status.st_uid != ::getuid()) return folder.toStdString() + " belongs to another user";
    // Any group or other permission bit rejects the folder; modes 0750 and 0701 both fail here.
    if ((status.st_mode & 077) != 0) return folder.toStdString() + " is open to other users";
    return folder;
}

std::variant<QString, std::string> SingleInstance::privateFolder() {
    return privateFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
}

SingleInstance::SingleInstance(QString folder) : folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    stopListening();
    if (spare_ >= 0) ::close(spare_);
    if (lock_ >= 0) ::close(lock_);
}

QString SingleInstance::socketPath() const { return QDir(folder_).filePath(QStringLiteral("zentrel.socket")); }

bool SingleInstance::claim() {
    // A repeated call after success keeps the lock and descriptor it already holds.
    if (lock_ >= 0) return true;
    const auto path = QFile::encodeName(QDir(folder_).filePath(QStringLiteral("zentrel.lock")));
    // O_NOFOLLOW refuses a link in place of the lock file. The flock lasts as long as this
    // descriptor, so the kernel also releases it when the process ends.
    const int lock = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) return false;
    // LOCK_NB makes a held lock fail at once instead of blocking this start.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        return false;
    }
    lock_ = lock;
    return true;
}

bool SingleInstance::handOff(const InstanceRequest& request) const {
    const auto path = QFile::encodeName(socketPath());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also keep room for the terminating zero left by the zeroed address, so a path
    // of exactly its size is refused.
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // A single deadline covers both sending the line and waiting for it to be read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
    const auto line = request.encode();
    // `read` carries success through every step. A refused connect (no listener yet, or one that
    // has stopped listening) or a peer of another user skips the sending.
    bool read = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && peerIsThisUser(fd);
    for (std::size_t sent = 0; read && sent < line.size();) {
        const ssize_t put = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (put > 0) {
            sent += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EAGAIN) {
            read = waitFor(fd, POLLOUT, deadline);
        } else if (put < 0 && errno != EINTR) {
            read = false;
        }
    }
    // Shutting down the write side marks the end of the request; the close that follows from the
    // instance confirms the line was read.
    read = read && ::shutdown(fd, SHUT_WR) == 0 && requestWasRead(fd, deadline);
    ::close(fd);
    return read;
}

SingleInstance::Start SingleInstance::claimOrHandOff(const InstanceRequest& request, int attempts,
                                                     const std::function<void()>& pause) {
    // With attempts 3, claiming and handing off are tried three times with two pauses in between.
    // The lock is tried first in every round, so if the holder has gone during a pause this start
    // becomes the window.
    for (int attempt = 0;; ++attempt) {
        if (claim()) return Start::window;
        if (handOff(request)) return Start::handedOff;
        if (attempt + 1 >= attempts) return Start::noAnswer;
        pause();
    }
}

bool SingleInstance::listen(std::function<void(const InstanceRequest&)> received) {
    // Without the lock another instance may be listening, and its socket must not be unlinked; a
    // second call while already listening is refused as well.
    if (lock_ < 0 || listener_ >= 0) return false;
    received_ = std::move(received);
    const auto path = QFile::encodeName(socketPath());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    // The lock is held: a socket there is one an ended instance left.
    ::unlink(path.constData());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) return false;
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 64) != 0) {
        ::close(listener);
        return false;
    }
    listener_ = listener;
    // Opened now, while descriptors are still available, so there is one to give up later.
    spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // On a listening socket, read readiness means a connection is waiting to be accepted.
    notifier_ = new QSocketNotifier(listener_, QSocketNotifier::Read);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptPending(); });
    return true;
}

void SingleInstance::stopListening() {
    if (listener_ < 0) return;
    // The notifier is deleted first, so no further activation reaches acceptPending once listener_
    // is -1.
    delete notifier_;
    notifier_ = nullptr;
    // Connections not taken yet are reset, and so are those taken but not read.
    ::close(listener_);
    listener_ = -1;
    ::unlink(QFile::encodeName(socketPath()).constData());
    // The served connections are the QLocalSocket children made in serve; aborting them resets any
    // whose line has not been read.
    for (auto* socket : findChildren<QLocalSocket*>()) socket->abort();
}

void SingleInstance::acceptPending() {
    for (;;) {
        // The listener is non-blocking, so the loop drains every queued connection and stops at
        // EAGAIN.
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0) {
            // A connection over the limit or from another user is closed unread, and the sender
            // sees its hand-off fail.
            if (connections_ >= kMostConnections || !peerIsThisUser(connection)) {
                ::close(connection);
            } else {
                serve(connection);
            }
            continue;
        }
        // An interrupted call, or a connection aborted before it was taken, leaves the rest of the
        // queue in place, so accepting goes on.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if ((errno == EMFILE || errno == ENFILE) && spare_ >= 0) {
            // No descriptor is left: give up the spare one to take the
            // connection off the queue and close it, then take the spare back.
            ::close(spare_);
            const int dropped = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (dropped >= 0) ::close(dropped);
            spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            // Only a connection that was actually taken off the queue leads to another round;
            // otherwise the loop would keep meeting the same error.
            if (dropped >= 0) continue;
        }
        // Nothing pending, or an error that the next connection may not
        // meet: the socket stays either way.
        return;
    }
}

void SingleInstance::serve(int connection) {
    // Parented to this object, so stopListening finds it among the children and the destructor
    // deletes it.
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(connection, QLocalSocket::ConnectedState, QIODevice::ReadOnly)) {
        ::close(connection);
        delete socket;
        return;
    }
    ++connections_;
    // The count drops when the socket is deleted, either through deleteLater or together with this
    // object.
    connect(socket, &QObject::destroyed, this, [this] { --connections_; });
    // Reached from three places (the line read, disconnection or the timer), so it can run more
    // than once for the same socket.
    const auto finish = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    connect(socket, &QLocalSocket::disconnected, socket, finish);
    // A connection that never finishes its line is closed.
    QTimer::singleShot(kReadMs, socket, finish);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, finish] {
        if (socket->canReadLine()) {
            // One request a connection.
            const auto line = socket->readLine(kLongestRequest + 1);
            // The connection is closed before received_ runs, so the sender's wait ends as soon as
            // the line is taken.
            finish();
            if (line.endsWith('\n')) {
                if (auto request = InstanceRequest::decode(line.toStdString())) received_(*request);
            }
        } else if (socket->bytesAvailable() > kLongestRequest) {
            finish();
        }
    });
}

}  // namespace zentrel::app
