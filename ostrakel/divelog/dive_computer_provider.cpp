// Opening and closing the link around each operation, and the download loop.
#include "ostrakel/divelog/dive_computer_provider.hpp"

#include <cassert>
#include <utility>

namespace ostrakel {

namespace {

/// Closes the link once, whichever way the operation leaves.
class LinkGuard {
public:
    explicit LinkGuard(std::shared_ptr<DiveComputerTransport> link) : link_(std::move(link)) {}
    ~LinkGuard() {
        if (link_) {
            link_->close();
        }
    }
    // A copied guard would close the same link a second time.
    LinkGuard(const LinkGuard&) = delete;
    LinkGuard& operator=(const LinkGuard&) = delete;
    DiveComputerTransport& operator*() const { return *link_; }

private:
    std::shared_ptr<DiveComputerTransport> link_;
};

} // namespace

DiveComputerProvider::DiveComputerProvider(std::shared_ptr<DiveComputerProtocol> protocol,
                                           Connect connect)
    : protocol_(std::move(protocol)), connect_(std::move(connect)) {
    // Both parts are required. The check vanishes in builds that define NDEBUG.
    assert(protocol_ && connect_);
}

// Opens a fresh link, runs `body` on it and hands on its result. The return type is deduced, so
// this definition has to stay above the methods that use it.
template <class F> auto DiveComputerProvider::withTransport(F&& body) {
    auto link = connect_();
    if (!link) {
        throw DiveComputerError(DiveComputerError::Kind::io, "no link");
    }
    // Created only after the null check, since the guard is dereferenced next. It closes the link
    // once the result has been formed, or while an exception passes through.
    const LinkGuard guard(std::move(link));
    return body(*guard);
}

DiveComputerInfo DiveComputerProvider::identify() {
    return withTransport([&](DiveComputerTransport& t) { return protocol_->identify(t); });
}

std::vector<DiveRef>
DiveComputerProvider::list(const std::optional<std::vector<std::uint8_t>>& since) {
    return withTransport([&](DiveComputerTransport& t) { return protocol_->list(t, since); });
}

DcDive DiveComputerProvider::download(const DiveRef& ref,
                                      const DiveComputerProtocol::Cancel& cancel) {
    return withTransport(
        [&](DiveComputerTransport& t) { return protocol_->download(t, ref, cancel); });
}

DiveComputerDownload
DiveComputerProvider::downloadAll(const std::optional<std::vector<std::uint8_t>>& since,
                                  const DiveComputerProtocol::Cancel& cancel) {
    return withTransport([&](DiveComputerTransport& t) {
        const auto refs = protocol_->list(t, since);
        DiveComputerDownload out;
        for (const auto& ref : refs) {
            // An empty cancel function means the download cannot be cancelled here. Cancelling
            // discards the dives already fetched, as `out` is never returned.
            if (cancel && cancel()) {
                throw DiveComputerError(DiveComputerError::Kind::cancelled);
            }
            try {
                out.dives.push_back(protocol_->download(t, ref, cancel));
            } catch (const DiveComputerError& e) {
                switch (e.kind()) {
                case DiveComputerError::Kind::unavailable:
                    ++out.unavailable;
                    break;
                case DiveComputerError::Kind::cancelled:
                    // Thrown from inside the handler, so it leaves the loop instead of being
                    // counted; the detail is carried over.
                    throw DiveComputerError(DiveComputerError::Kind::cancelled, e.detail());
                case DiveComputerError::Kind::timeout:
                case DiveComputerError::Kind::protocolError:
                case DiveComputerError::Kind::unsupported:
                case DiveComputerError::Kind::format:
                case DiveComputerError::Kind::io:
                    ++out.skipped;
                    break;
                }
            }
        }
        const auto& device = protocol_->device();
        out.brand = device.brand;
        out.model = device.model;
        // Stays empty when no downloaded dive reports a serial.
        for (const auto& dive : out.dives) {
            if (dive.serial) {
                out.serial = dive.serial;
                break;
            }
        }
        // The listing is newest first, so the front is the resume point. With three dives listed,
        // one failing with `io` leaves skipped at 1 and no fingerprint, so the resume point does
        // not move past the failed dive. Unavailable dives do not hold it back.
        if (!refs.empty() && out.skipped == 0) {
            out.newestFingerprint = refs.front().fingerprint;
        }
        return out;
    });
}

} // namespace ostrakel
