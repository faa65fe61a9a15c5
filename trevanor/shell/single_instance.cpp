// The local socket a running copy listens on for the requests of copies started after it.
#include "trevanor/shell/single_instance.hpp"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <unistd.h>

namespace trevanor {

namespace {

// Carries a start request from a second copy to the running one over a local socket. Both sides
// derive the same socket name from the user and the data folder with serverName(). The sender
// writes one message and closes, and the receiver judges the message only when the connection
// ends, so closing is part of the protocol.
constexpr char requestWord[] = "activate";

} // namespace

QString SingleInstance::serverName(const std::filesystem::path& dir) {
    std::error_code error;
    // Resolves links and relative parts, so that different spellings of one folder give the same
    // name; the folder need not exist in full.
    auto resolved = std::filesystem::weakly_canonical(dir, error);
    if (error) {
        resolved = dir.lexically_normal();
    }
    const QByteArray key = QByteArray::fromStdString(resolved.string());
    // Twenty hex digits keep the name short and of fixed length however long the path is, as
    // socket paths have a low length limit.
    const auto hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(20);
    return QStringLiteral("trevanor-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

bool SingleInstance::handOver(const QString& name, const std::optional<std::string>& link,
                              int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    QByteArray message(requestWord);
    if (link) {
        message += '\n';
        // Cuts the link to 4096 - 64 = 4032 bytes; with "activate" and the newline that makes
        // 4041, below the receiver's limit.
        message += QByteArray::fromStdString(*link).left(maxRequestBytes - 64);
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(timeoutMs);
    }
    // Means that the request was written, not that the other copy acted on it.
    return true;
}

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent) {
    QLocalServer::removeServer(name);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        QPointer<QLocalSocket> guard(socket);
        // A peer that never closes must not hold the socket forever.
        QTimer::singleShot(5000, socket, [guard] {
            if (guard) {
                guard->abort();
            }
        });
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            // Reads at most one byte over the limit: with 4000 bytes held it asks for 97, and a
            // size of 4097 then proves the message too long.
            buffer->append(socket->read(maxRequestBytes - buffer->size() + 1));
            if (buffer->size() > maxRequestBytes) {
                // Emptied before the abort, so the disconnected handler finds no request word in
                // an oversized message.
                buffer->clear();
                socket->abort();
            }
        });
        // A message may arrive in several pieces, so it is parsed only here, after adding what is
        // still unread.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->readAll().left(maxRequestBytes));
            socket->deleteLater();
            const auto newline = buffer->indexOf('\n');
            const QByteArray word = newline < 0 ? *buffer : buffer->left(newline);
            if (word != requestWord) {
                return;
            }
            emit activateRequested();
            if (newline >= 0) {
                const auto link = QString::fromUtf8(buffer->mid(newline + 1)).trimmed();
                if (!link.isEmpty()) {
                    emit linkReceived(link);
                }
            }
        });
    }
}

} // namespace trevanor
