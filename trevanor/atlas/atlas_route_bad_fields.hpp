// The route builder's record of number fields whose text is not a number.
#pragma once

#include <QObject>

#include <map>
#include <string>
#include <string_view>

namespace trevanor {

/// Field key → the text exactly as typed, for every number field that does not hold a number.
/// While it is not empty the route may not be calculated. Lives as long as its builder.
class AtlasRouteBadFields : public QObject {
    Q_OBJECT
public:
    using Raw = std::map<std::string, std::string, std::less<>>;

    explicit AtlasRouteBadFields(QObject* parent = nullptr) : QObject(parent) {}

    const Raw& raw() const { return raw_; }
    bool empty() const { return raw_.empty(); }
    const std::string* find(std::string_view key) const;

    void set(const std::string& key, std::string text);
    void remove(std::string_view key);
    /// Drops every key that begins with `prefix`.
    void removePrefix(std::string_view prefix);

signals:
    void changed();

private:
    Raw raw_;
};

} // namespace trevanor
