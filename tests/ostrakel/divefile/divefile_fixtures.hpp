// Test helpers that write FIT files, ZIP archives (by hand and through libzip), vendor log
// blobs and vendor databases.
#pragma once

#include "ostrakel/util/deflate.hpp"
#include "tests/support/checkout_paths.hpp"

#include <sqlite3.h>
#include <zip.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace divefile_fixtures {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text) {
    // One byte per character and no terminating zero. A string literal passed in ends at its first
    // zero byte, since the view measures it that way.
    return Bytes(text.begin(), text.end());
}

inline Bytes readFixture(const std::string& name) {
    // Binary mode keeps the bytes as they are on every platform. A file that cannot be opened
    // gives empty bytes, so a wrong name shows up only in the test's later checks.
    std::ifstream in(std::filesystem::path(TREVANOR_TEST_DATA_DIR) / "divefile" / name,
                     std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Appends the lowest `size` bytes of `value`, least significant first, and drops the rest: 2132 is
// 0x0854, so size 2 appends 0x54, 0x08. `size` may be at most 8, because a shift by 64 bits is
// undefined.
inline void putLe(Bytes& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

/// The FIT format's 16-bit checksum (nibble table form).
inline std::uint16_t fitCrc(const Bytes& bytes, std::size_t from, std::size_t to) {
    static constexpr std::array<std::uint16_t, 16> table{
        0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
        0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400};
    std::uint16_t crc = 0;
    // The range is half open: `to` itself is not included, so a caller can pass the current size
    // to cover all bytes so far.
    for (std::size_t i = from; i < to; ++i) {
        const auto byte = bytes[i];
        // Each byte goes in as two nibbles, low one first, and swapping them would change the
        // result. For a single byte 0x01 the first step gives 0xCC01 and the second 0x0CC0 ^
        // 0xCC01 = 0xC0C1.
        auto tmp = table[crc & 0xF];
        crc = static_cast<std::uint16_t>(((crc >> 4) & 0x0FFF) ^ tmp ^ table[byte & 0xF]);
        tmp = table[crc & 0xF];
        crc = static_cast<std::uint16_t>(((crc >> 4) & 0x0FFF) ^ tmp ^ table[(byte >> 4) & 0xF]);
    }
    return crc;
}

/// Records of a FIT file; `file` frames them with a header and the file checksum.
class FitWriter {
public:
    /// `fields`: (field number, size); `devSizes`: sizes of developer fields.
    FitWriter& define(int local, int global, std::vector<std::pair<int, int>> fields,
                      bool big = false, std::vector<int> devSizes = {}) {
        // The header byte holds 0x40 for a definition, 0x20 when developer fields follow, and the
        // local type in the low four bits, so `local` must be 0 to 15. Local type 1 with one
        // developer field gives 0x61.
        records_.push_back(static_cast<std::uint8_t>(0x40 | (devSizes.empty() ? 0 : 0x20) | local));
        records_.push_back(0);
        // This byte announces the byte order for the global number right after it and for the
        // values of later data messages; `body` follows the same flag.
        records_.push_back(big ? 1 : 0);
        if (big) {
            records_.push_back(static_cast<std::uint8_t>(global >> 8));
            records_.push_back(static_cast<std::uint8_t>(global));
        } else {
            putLe(records_, static_cast<std::uint64_t>(global), 2);
        }
        records_.push_back(static_cast<std::uint8_t>(fields.size()));
        for (const auto& [number, size] : fields) {
            // All fields get the same base type byte, whatever their size, so the size alone
            // decides how many bytes `body` writes for a value.
            records_.insert(records_.end(), {static_cast<std::uint8_t>(number),
                                             static_cast<std::uint8_t>(size), 0x84});
        }
        if (!devSizes.empty()) {
            records_.push_back(static_cast<std::uint8_t>(devSizes.size()));
            for (std::size_t i = 0; i < devSizes.size(); ++i) {
                // Developer fields are numbered by their position and all refer to developer index
                // 0.
                records_.insert(records_.end(), {static_cast<std::uint8_t>(i),
                                                 static_cast<std::uint8_t>(devSizes[i]), 0});
            }
        }
        // Remembered so that `body` can lay out later data messages. Defining the same local type
        // again replaces the old layout, as it does for a FIT reader. `fields` is moved only here
        // because the loop above still needs it.
        defs_[local] = {big, std::move(fields), devSizes};
        return *this;
    }

    /// One value per field, in definition order; developer bytes are filled with 0xAB.
    FitWriter& data(int local, const std::vector<std::uint64_t>& values) {
        // A plain data header is just the local type, with the definition bits clear. The type
        // must have been defined first, or the lookup in `body` throws std::out_of_range.
        records_.push_back(static_cast<std::uint8_t>(local));
        body(local, values);
        return *this;
    }

    FitWriter& compressed(int local, int offset, const std::vector<std::uint64_t>& values) {
        // The short header leaves two bits for the local type (0 to 3) and five for the time
        // offset (0 to 31). Local type 1 with offset 5 gives 0x80 | 0x20 | 5 = 0xA5. Larger
        // arguments would spill into the neighbouring bits.
        records_.push_back(static_cast<std::uint8_t>(0x80 | (local << 5) | offset));
        body(local, values);
        return *this;
    }

    FitWriter& raw(const Bytes& bytes) {
        // These bytes bypass `defs_`, so a definition written this way is unknown to `data` and
        // `compressed`.
        records_.insert(records_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const Bytes& records() const { return records_; }

    /// A whole file: a header of `headerSize` (12 or 14) bytes declaring `dataSize` (the
    /// records' size when absent), the records and a correct file checksum.
    Bytes file(int headerSize = 14, std::optional<std::uint32_t> dataSize = std::nullopt,
               std::string_view magic = ".FIT") const {
        Bytes out{static_cast<std::uint8_t>(headerSize), 0x20};
        putLe(out, 2132, 2);
        // A `dataSize` other than the real one makes a file that declares too much or too little,
        // while its checksums still match the bytes present.
        putLe(out, dataSize.value_or(static_cast<std::uint32_t>(records_.size())), 4);
        out.insert(out.end(), magic.begin(), magic.end());
        // With a four-character magic the header is 1 + 1 + 2 + 4 + 4 = 12 bytes long at this
        // point. The longer form adds a checksum of exactly those bytes, which makes 14.
        if (headerSize == 14) {
            putLe(out, fitCrc(out, 0, 12), 2);
        }
        out.insert(out.end(), records_.begin(), records_.end());
        // The checksum is computed before putLe appends it, so it covers the header and records
        // but not itself.
        putLe(out, fitCrc(out, 0, out.size()), 2);
        return out;
    }

private:
    struct Def {
        bool big;
        std::vector<std::pair<int, int>> fields;
        std::vector<int> devSizes;
    };
    Bytes records_;
    std::map<int, Def> defs_;

    void body(int local, const std::vector<std::uint64_t>& values) {
        const auto& def = defs_.at(local);
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            const auto size = def.fields[i].second;
            // Missing values are written as 0 and surplus ones are ignored, so a message always
            // has the length its definition promises.
            const auto v = i < values.size() ? values[i] : 0;
            for (int b = 0; b < size; ++b) {
                // Big endian starts with the highest byte: for size 2 the shifts are 8, then 0;
                // little endian uses 0, then 8.
                const int shift = def.big ? 8 * (size - 1 - b) : 8 * b;
                // Fields longer than 8 bytes are filled with zeros, since shifting a 64-bit value
                // by 64 or more is undefined.
                records_.push_back(shift < 64 ? static_cast<std::uint8_t>(v >> shift) : 0);
            }
        }
        for (const auto size : def.devSizes) {
            records_.insert(records_.end(), static_cast<std::size_t>(size), 0xAB);
        }
    }
};

inline std::uint32_t zipCrc(const Bytes& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const auto byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) {
            // `0u - (crc & 1u)` is all ones when the low bit is set and 0 otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    // The final inversion undoes the starting value for empty input, whose checksum is therefore
    // 0.
    return ~crc;
}

// A member for either archive writer. `badCrc` works only with `zipArchive`; `libzipArchive`
// ignores it because libzip computes the checksums itself.
struct ZipMember {
    std::string path;
    Bytes data;
    bool deflate = true;
    bool badCrc = false;
};

/// A ZIP archive with local headers, central directory and end record.
inline Bytes zipArchive(const std::vector<ZipMember>& members) {
    Bytes out;
    Bytes central;
    for (const auto& m : members) {
        Bytes stored = m.data;
        if (m.deflate) {
            const auto packed = ostrakel::Deflate::compress(
                std::string_view(reinterpret_cast<const char*>(m.data.data()), m.data.size()));
            stored = Bytes(packed->begin(), packed->end());
        }
        // Flipping the lowest bit guarantees a mismatch while data and sizes stay correct, so only
        // a checksum comparison can notice it.
        const auto crc = zipCrc(m.data) ^ (m.badCrc ? 1u : 0u);
        // Taken before the local header is written, because the central directory entry must point
        // at that header's first byte.
        const auto offset = out.size();
        // Writes both header kinds, which share most fields. The local one has 30 bytes before the
        // path; the central one has 46, with 2 more after the signature and 14 before the path.
        const auto header = [&](Bytes& b, bool isCentral) {
            putLe(b, isCentral ? 0x02014B50u : 0x04034B50u, 4);
            if (isCentral) {
                putLe(b, 20, 2);
            }
            putLe(b, 20, 2);
            putLe(b, 0, 2);
            putLe(b, m.deflate ? 8 : 0, 2);
            putLe(b, 0, 4);
            putLe(b, crc, 4);
            putLe(b, stored.size(), 4);
            putLe(b, m.data.size(), 4);
            putLe(b, m.path.size(), 2);
            putLe(b, 0, 2);
            if (isCentral) {
                putLe(b, 0, 2);
                putLe(b, 0, 2);
                putLe(b, 0, 2);
                putLe(b, 0, 4);
                putLe(b, offset, 4);
            }
            b.insert(b.end(), m.path.begin(), m.path.end());
        };
        header(out, false);
        out.insert(out.end(), stored.begin(), stored.end());
        header(central, true);
    }
    // Taken before the directory is appended; the end record needs the place where the directory
    // starts.
    const auto centralOffset = out.size();
    out.insert(out.end(), central.begin(), central.end());
    putLe(out, 0x06054B50u, 4);
    putLe(out, 0, 4);
    // The count is written twice, for this disk and for the whole archive. Both are 16-bit fields,
    // so the helper suits archives of up to 65535 members.
    putLe(out, members.size(), 2);
    putLe(out, members.size(), 2);
    putLe(out, central.size(), 4);
    putLe(out, centralOffset, 4);
    putLe(out, 0, 2);
    return out;
}

/// A ZIP archive as an archiving program writes it, through libzip; members keep their order.
inline Bytes libzipArchive(const std::vector<ZipMember>& members) {
    zip_error_t error;
    zip_error_init(&error);
    // No initial data: libzip provides the buffer itself and lets it grow as the archive is
    // written.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        // libzip takes over the source only when opening succeeds, so it must be released here on
        // failure.
        zip_source_free(target);
        throw std::runtime_error("libzip cannot open an archive in memory");
    }
    zip_source_keep(target); // still read after the archive is closed
    for (const auto& m : members) {
        // The last argument 0 means libzip neither copies nor frees the bytes. They are read only
        // in zip_close, so `members` must stay unchanged until then, which the caller's reference
        // ensures.
        zip_source_t* data = zip_source_buffer(archive, m.data.data(), m.data.size(), 0);
        const zip_int64_t index = zip_file_add(archive, m.path.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that could not be added still belongs to the caller.
            zip_source_free(data);
            throw std::runtime_error("libzip cannot add " + m.path);
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 m.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // Compressing and writing happen here, not while the members are added, so the target has
    // content only after this call.
    if (zip_close(archive) != 0) {
        throw std::runtime_error("libzip cannot write the archive");
    }
    Bytes out;
    // For an empty member list libzip writes no archive, so there is nothing to open and the
    // result is empty bytes.
    if (zip_source_open(target) == 0) {
        // The length is found by seeking to the end; without the seek back to the start, the read
        // would find nothing.
        zip_source_seek(target, 0, SEEK_END);
        out.resize(static_cast<std::size_t>(zip_source_tell(target)));
        zip_source_seek(target, 0, SEEK_SET);
        zip_source_read(target, out.data(), out.size());
        zip_source_close(target);
    }
    // Gives back the reference taken by zip_source_keep; `out` has its own copy by now.
    zip_source_free(target);
    return out;
}

/// A vendor log blob: the declared size, a gzip member with the optional header fields of
/// `flags` (extra 4, name 8, comment 16, header checksum 2), then `padding` zero bytes.
inline Bytes gzipBlob(const Bytes& data, std::uint8_t flags = 0, std::size_t padding = 0) {
    Bytes out;
    // The size stands in front of the gzip member and is not part of it, so the gzip data begins
    // at offset 4.
    putLe(out, data.size(), 4);
    out.insert(out.end(), {0x1F, 0x8B, 8, flags, 0, 0, 0, 0, 0, 3});
    // The optional fields must follow in gzip's order: extra, name, comment, header checksum. That
    // is not the order of the flag values, as 2 comes last.
    if ((flags & 4) != 0) {
        putLe(out, 3, 2);
        out.insert(out.end(), {'a', 'b', 'c'});
    }
    if ((flags & 8) != 0) {
        out.insert(out.end(), {'l', 'o', 'g', 0});
    }
    if ((flags & 16) != 0) {
        out.insert(out.end(), {'n', 'o', 't', 'e', 0});
    }
    if ((flags & 2) != 0) {
        // The checksum covers the gzip header so far, hence the skip of the 4 size bytes, and
        // keeps the low 16 bits of the CRC-32.
        putLe(out, zipCrc(Bytes(out.begin() + 4, out.end())) & 0xFFFF, 2);
    }
    const auto packed = ostrakel::Deflate::compress(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    out.insert(out.end(), packed->begin(), packed->end());
    // The gzip trailer describes the unpacked data, so both values come from `data` and not from
    // the packed bytes.
    putLe(out, zipCrc(data), 4);
    putLe(out, data.size(), 4);
    out.insert(out.end(), padding, 0);
    return out;
}

/// One 32-byte record of a vendor record log, of the given type, all other bytes 0.
inline Bytes record(std::uint8_t type) {
    Bytes r(32, 0);
    r[0] = type;
    return r;
}

// Overwrites two bytes in place, high byte first, whereas `putLe` appends. `at + 1` must lie
// inside the record.
inline void putBe16(Bytes& r, std::size_t at, std::uint16_t v) {
    r[at] = static_cast<std::uint8_t>(v >> 8);
    r[at + 1] = static_cast<std::uint8_t>(v);
}

/// A record log: an optional interval record, then one sample per depth (tenths) with the
/// temperature byte and the first tank's pressure word.
inline Bytes pnfLog(const std::vector<std::uint16_t>& depthTenths, std::int8_t temperature = 20,
                    std::uint16_t intervalMs = 0, bool imperial = false,
                    std::uint16_t firstPsi = 3000) {
    Bytes log;
    // An interval of 0 leaves the record out, so a reader has to use its own default.
    if (intervalMs != 0) {
        auto r = record(21);
        putBe16(r, 23, intervalMs);
        log.insert(log.end(), r.begin(), r.end());
    }
    if (imperial) {
        auto r = record(16);
        r[8] = 1;
        log.insert(log.end(), r.begin(), r.end());
    }
    std::uint16_t psi = firstPsi;
    for (const auto depth : depthTenths) {
        auto r = record(1);
        putBe16(r, 1, depth);
        // A negative temperature is stored as its two's complement byte: -2 becomes 0xFE.
        r[14] = static_cast<std::uint8_t>(temperature);
        // The word holds half the pressure, so 3000 is stored as 1500 and the next sample's 2990
        // as 1495. An odd value loses its last unit.
        putBe16(r, 28, static_cast<std::uint16_t>(psi / 2));
        // The pressure falls by 10 with each sample. Starting from 3000 it reaches 0 at the 301st
        // depth, and a longer log would wrap round to 65526.
        psi = static_cast<std::uint16_t>(psi - 10);
        log.insert(log.end(), r.begin(), r.end());
    }
    return log;
}

/// A database written with SQLite, handed out as its file image.
class Database {
public:
    Database() { sqlite3_open(":memory:", &db_); }
    ~Database() { sqlite3_close(db_); }
    // The source is left with a null handle, which sqlite3_close accepts as a no-op, so the
    // connection is closed only once.
    Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database& operator=(Database&&) = delete;

    /// Runs statements; a failure is a broken fixture.
    Database& exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // The text is copied before sqlite3_free releases SQLite's own buffer, and the buffer
            // is released before the throw.
            const std::string text = message ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error("fixture SQL: " + text + " in " + sql);
        }
        return *this;
    }

    /// One insert with its parameters bound in order: a text, a blob or NULL each.
    using Value = std::optional<std::variant<std::string, Bytes>>;
    Database& insert(const std::string& sql, const std::vector<Value>& values) {
        sqlite3_stmt* stmt = nullptr;
        // Only the first statement in `sql` is prepared, unlike `exec`, which runs all of them.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error("fixture SQL: " + sql);
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            // SQLite counts parameters from 1, the vector from 0.
            const int at = static_cast<int>(i + 1);
            if (!values[i]) {
                sqlite3_bind_null(stmt, at);
            } else if (const auto* text = std::get_if<std::string>(&*values[i])) {
                sqlite3_bind_text(stmt, at, text->c_str(), static_cast<int>(text->size()),
                                  SQLITE_TRANSIENT);
            } else {
                const auto& blob = std::get<Bytes>(*values[i]);
                sqlite3_bind_blob(stmt, at, blob.data(), static_cast<int>(blob.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(stmt);
        // Finalized before the result is checked, so the statement is released on failure too; an
        // open one would keep sqlite3_close from closing the database.
        sqlite3_finalize(stmt);
        // An insert is finished after one step. A statement that returns a row would give
        // SQLITE_ROW and count as a failure.
        if (rc != SQLITE_DONE) {
            throw std::runtime_error("fixture insert failed: " + sql);
        }
        return *this;
    }

    Bytes image() const {
        sqlite3_int64 size = 0;
        // SQLite returns a copy of the database in memory it allocated, with the same bytes a file
        // on disk would have. It is freed with sqlite3_free once `out` holds them.
        unsigned char* data = sqlite3_serialize(db_, "main", &size, 0);
        Bytes out(data, data + size);
        sqlite3_free(data);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

/// The log-blob layout's two tables.
inline void logBlobTables(Database& db) {
    // Must run once before `logBlobDive`, which inserts into both tables. The columns have no
    // constraints, so tests can also store incomplete or repeated rows.
    db.exec("CREATE TABLE dive_details (DiveId TEXT, DiveDate TEXT);"
            "CREATE TABLE log_data (log_id TEXT, format TEXT, file_name TEXT, "
            "data_bytes_1 BLOB, data_bytes_2 BLOB);");
}

/// One dive of the log-blob layout with a record log in its first blob.
inline void logBlobDive(Database& db, const std::string& id, const std::string& date,
                        const Bytes& log, const std::string& fileName = "Perdix 2 [ABC]") {
    // The same id goes into both tables and is what ties the date to the log. The second blob
    // stays NULL.
    db.insert("INSERT INTO dive_details VALUES (?, ?)", {id, date});
    db.insert("INSERT INTO log_data VALUES (?, 'sw-pnf', ?, ?, NULL)",
              {id, fileName, gzipBlob(log)});
}

} // namespace divefile_fixtures
