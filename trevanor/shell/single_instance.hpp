// The local socket a running copy listens on for the requests of copies started after it.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <filesystem>
#include <optional>
#include <string>

namespace trevanor {

/// Listens, for one user and one data folder, on a socket only that user may connect to.
/// A request is one short message: "activate", optionally followed by a line with a link.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// Longest request read; a peer sending more is dropped.
    static constexpr qint64 maxRequestBytes = 4096;

    /// The socket name of a user and a data folder (its resolved path).
    static QString serverName(const std::filesystem::path& dir);
    /// Sends the request to a copy listening on `name`; false when none answers.
    static bool handOver(const QString& name, const std::optional<std::string>& link,
                         int timeoutMs = 2000);

    /// Listens on `name`. The caller holds the folder's lock, so a socket left by a killed copy
    /// is removed first.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);

    bool listening() const { return server_.isListening(); }

signals:
    /// Another copy was started: bring the main window to the front.
    void activateRequested();
    /// Another copy was started with a link.
    void linkReceived(const QString& link);

private:
    void accept();

    QLocalServer server_;
};

} // namespace trevanor
