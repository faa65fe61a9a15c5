// The diver's gas prices in the data folder's "gasprices.json".
#include "ostrakel/gas/gas_prices_file.hpp"

#include "ostrakel/util/file_descriptor.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrakel::GasPricesFile {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const fs::path& path, std::string_view problem, int error = 0) {
    std::string message = path.string() + ": " + std::string(problem);
    if (error != 0) {
        message += ": ";
        message += std::strerror(error);
    }
    throw GasPricesFileError(message);
}

std::string readWhole(const fs::path& path) {
    // The name itself must be a regular file: a link could point anywhere.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        fail(path, "cannot inspect", errno);
    }
    if (!S_ISREG(info.st_mode)) {
        fail(path, "not a regular file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        fail(path, "too large");
    }
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        fail(path, "cannot open", errno);
    }
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        fail(path, "not a regular file");
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(path, "cannot read", errno);
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > maxBytes) {
            fail(path, "too large"); // grew while being read
        }
    }
    return bytes;
}

void writeAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(path, "cannot write", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

} // namespace

std::optional<GasPrices> read(const fs::path& folder) {
    const fs::path path = folder / fileName;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        fail(path, "cannot inspect", errno);
    }
    const std::string bytes = readWhole(path);
    GasPrices prices;
    try {
        prices = gasPricesFromJson(parseJson(bytes, JsonLimits{8, maxBytes}));
    } catch (const JsonReadError& e) {
        fail(path, e.what());
    } catch (const DecodingError& e) {
        fail(path, e.what());
    }
    if (!prices.isValid()) {
        fail(path, "prices out of range");
    }
    return prices;
}

GasPrices load(const fs::path& folder) {
    try {
        return read(folder).value_or(GasPrices{});
    } catch (const GasPricesFileError&) {
        return GasPrices{};
    }
}

void save(const fs::path& folder, const GasPrices& prices) {
    const fs::path path = folder / fileName;
    if (!prices.isValid()) {
        fail(path, "prices out of range; not stored");
    }
    std::string bytes;
    try {
        bytes = toJson(prices).dump(2) + "\n";
    } catch (const EncodingError& e) {
        fail(path, e.what());
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            fail(path, "not a regular file; not replaced");
        }
    } else if (errno != ENOENT) {
        fail(path, "cannot inspect", errno);
    }

    std::string temp = (folder / ".gasprices.json.XXXXXX").string();
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        fail(path, "cannot create a temporary file", errno);
    }
    try {
        writeAll(fd.get(), bytes, path);
        if (::fsync(fd.get()) != 0) {
            fail(path, "cannot flush", errno);
        }
        if (fd.close() != 0) {
            fail(path, "cannot close", errno);
        }
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            fail(path, "cannot replace", errno);
        }
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // The rename is durable only once the folder itself is flushed; best effort.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
}

} // namespace ostrakel::GasPricesFile
