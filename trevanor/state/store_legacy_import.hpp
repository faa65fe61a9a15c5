// Copying the data folder of an older installation into this one, off the main thread.
#pragma once

#include "ostrakel/store/legacy_import.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <QObject>
#include <QThreadPool>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace trevanor {

class Store;

/// One copy at a time. When it ends (done, failed in part or cancelled) and anything was
/// copied, the state reads its files again before anything can save over them; the message
/// channel then says how many items were copied and names those that were not.
class StoreLegacyImport : public QObject {
    Q_OBJECT
public:
    explicit StoreLegacyImport(Store& store);
    /// Stops a running copy and waits for it; nothing of it is delivered.
    ~StoreLegacyImport() override;

    /// What `from` offers, looked at without reading any file.
    ostrakel::LegacyImport::Survey survey(const std::filesystem::path& from) const;
    /// The question asked before copying: what is replaced, what is added, what is left out.
    static std::string question(const ostrakel::LegacyImport::Survey& survey);

    /// Starts copying what `survey` found; false while a copy runs. A survey without items
    /// reports at once.
    bool start(const std::filesystem::path& from, ostrakel::LegacyImport::Survey survey);
    /// The copy stops before its next read; what was copied stays and is read again.
    void cancel();
    bool running() const { return running_; }

signals:
    void progressed(std::uint64_t done, std::uint64_t total);
    /// After the state was reloaded and the message set.
    void finished();

private:
    void finish(const ostrakel::LegacyImport::Survey& survey,
                const ostrakel::LegacyImport::Outcome& outcome);

    Store& store_;
    QThreadPool pool_;
    std::shared_ptr<ostrakel::CancellationSource> source_;
    bool running_ = false;
};

} // namespace trevanor
