// The front through which dives are fetched from a dive computer: a protocol implementation
// paired with a way to open a link, one link per operation, always closed afterwards.
#pragma once

#include "ostrakel/divelog/dive_computer.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ostrakel {

/// A dive as the computer lists it, before it is downloaded.
struct DiveRef {
    std::vector<std::uint8_t> fingerprint{};
    int number = 0;
    std::optional<std::int64_t> startMs{}; ///< when the listing gives it

    friend bool operator==(const DiveRef&, const DiveRef&) = default;
};

/// The outcome of one download.
struct DiveComputerDownload {
    std::string brand{};
    std::string model{};
    std::optional<std::string> serial{}; ///< the first serial a downloaded dive reports
    std::vector<DcDive> dives{};         ///< in listing order
    int skipped = 0;     ///< dives that failed with an error other than `unavailable`
    int unavailable = 0; ///< dives the computer does not hand over
    /// Where the next download starts: the newest dive's fingerprint, only when none was
    /// skipped.
    std::optional<std::vector<std::uint8_t>> newestFingerprint{};
};

/// An open link to a computer, shared by reference.
class DiveComputerTransport {
public:
    virtual ~DiveComputerTransport() = default;
    /// How many bytes one read may ask for.
    virtual std::size_t packetSize() const = 0;
    /// Fills `buffer` with what the computer sent; the count read. Throws `DiveComputerError`.
    virtual std::size_t read(std::span<std::uint8_t> buffer) = 0;
    /// Throws `DiveComputerError`.
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    /// Drops what was received and not read yet.
    virtual void purge() {}
    /// Never fails.
    virtual void close() = 0;
};

/// A protocol implementation for one family of computers. Failures are `DiveComputerError`s
/// as far as the provider tells them apart; any other error passes through.
class DiveComputerProtocol {
public:
    using Cancel = std::function<bool()>;

    virtual ~DiveComputerProtocol() = default;
    virtual const DiveComputerDevice& device() const = 0;
    virtual DiveComputerInfo identify(DiveComputerTransport& transport) = 0;
    /// Newest dive first; only dives newer than `since` when given.
    virtual std::vector<DiveRef> list(DiveComputerTransport& transport,
                                      const std::optional<std::vector<std::uint8_t>>& since) = 0;
    virtual DcDive download(DiveComputerTransport& transport, const DiveRef& ref,
                            const Cancel& cancel) = 0;
};

class DiveComputerProvider {
public:
    using Connect = std::function<std::shared_ptr<DiveComputerTransport>()>;

    DiveComputerProvider(std::shared_ptr<DiveComputerProtocol> protocol, Connect connect);

    const DiveComputerDevice& device() const { return protocol_->device(); }

    DiveComputerInfo identify();
    std::vector<DiveRef> list(const std::optional<std::vector<std::uint8_t>>& since);
    DcDive download(const DiveRef& ref, const DiveComputerProtocol::Cancel& cancel);
    /// Every listed dive on one link, the cancel function asked before each. Dives that are
    /// unavailable or fail are counted and passed over; cancelling, a failed listing or an
    /// error that is no `DiveComputerError` ends the download without a result.
    DiveComputerDownload downloadAll(const std::optional<std::vector<std::uint8_t>>& since,
                                     const DiveComputerProtocol::Cancel& cancel);

private:
    template <class F> auto withTransport(F&& body);

    std::shared_ptr<DiveComputerProtocol> protocol_;
    Connect connect_;
};

} // namespace ostrakel
