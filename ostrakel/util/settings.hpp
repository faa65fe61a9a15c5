// The user's defaults: small named settings kept between runs.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrakel {

/// User defaults by key. The application backs it with a file; tests use `MemorySettings`.
/// Reading a key of another kind gives nothing, except that `doubleValue` also reads an
/// integer (a number typed without a fraction stays a number).
class Settings {
public:
    virtual ~Settings() = default;

    virtual std::optional<bool> boolValue(std::string_view key) const = 0;
    virtual std::optional<long long> integerValue(std::string_view key) const = 0;
    virtual std::optional<double> doubleValue(std::string_view key) const = 0;
    virtual std::optional<std::string> textValue(std::string_view key) const = 0;
    virtual std::optional<std::vector<std::string>> textListValue(std::string_view key) const = 0;
    virtual std::optional<std::string> bytesValue(std::string_view key) const = 0;

    virtual void setBool(std::string_view key, bool value) = 0;
    virtual void setInteger(std::string_view key, long long value) = 0;
    virtual void setDouble(std::string_view key, double value) = 0;
    virtual void setText(std::string_view key, std::string value) = 0;
    virtual void setTextList(std::string_view key, std::vector<std::string> value) = 0;
    virtual void setBytes(std::string_view key, std::string value) = 0;
    virtual void remove(std::string_view key) = 0;
};

/// A feature switch of the user's defaults: on while `key` holds nothing. A stored value reads
/// as the defaults' Boolean rule reads it: a Boolean as it is, a number true when not zero, a
/// text true when, after leading blanks, a sign and zeros, it starts with Y, y, T, t or a digit
/// 1 to 9; any other stored value is off.
bool switchOn(const Settings& settings, std::string_view key);

/// Settings held in memory, safe to share between threads.
class MemorySettings : public Settings {
public:
    std::optional<bool> boolValue(std::string_view key) const override;
    std::optional<long long> integerValue(std::string_view key) const override;
    std::optional<double> doubleValue(std::string_view key) const override;
    std::optional<std::string> textValue(std::string_view key) const override;
    std::optional<std::vector<std::string>> textListValue(std::string_view key) const override;
    std::optional<std::string> bytesValue(std::string_view key) const override;

    void setBool(std::string_view key, bool value) override;
    void setInteger(std::string_view key, long long value) override;
    void setDouble(std::string_view key, double value) override;
    void setText(std::string_view key, std::string value) override;
    void setTextList(std::string_view key, std::vector<std::string> value) override;
    void setBytes(std::string_view key, std::string value) override;
    void remove(std::string_view key) override;

private:
    struct Bytes {
        std::string data;
    };
    using Value =
        std::variant<bool, long long, double, std::string, std::vector<std::string>, Bytes>;
    template <class T> std::optional<T> get(std::string_view key) const;
    void put(std::string_view key, Value value);

    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
};

} // namespace ostrakel
