// A number field of the route builder: shows a stored metric value in the user's units and
// reports each valid edit; text that is not a number is kept in the bad-field record instead.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;

namespace ostrakel {
enum class UnitQuantity;
}

namespace trevanor {

class AtlasRouteBadFields;
class FieldRing;

namespace AtlasRouteNumbers {
/// The text that shows a value: empty for none; in the display unit of `quantity` when given;
/// a whole number when within 1e-9 of one, else at most two decimals without trailing zeros.
std::string shown(std::optional<double> value, std::optional<ostrakel::UnitQuantity> quantity);
/// What an edit means: trimmed of blanks and tabs, a decimal comma taken as a point. `empty`
/// for an emptied field, `value` for a finite number, neither for anything else.
struct Parsed {
    bool empty = false;
    std::optional<double> value;
};
Parsed parsed(std::string_view text);
} // namespace AtlasRouteNumbers

class AtlasRouteNumber : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString label;
        std::optional<double> value;
        std::optional<ostrakel::UnitQuantity> quantity;
        std::optional<QString> unit; ///< replaces the unit label of `quantity`
        QString id;                  ///< object name, and the field key without `key`
        std::optional<std::string> key;
        /// Whether the route accepts a metric value; one it refuses is kept but shown refused.
        bool (*accepts)(double) = nullptr;
    };

    /// `onChange` gets each valid new value (metric with a quantity), or none when emptied or
    /// when a value it gave stops reading as a number. Showing the field changes nothing.
    AtlasRouteNumber(Setup setup, AtlasRouteBadFields* fields,
                     std::function<void(std::optional<double>)> onChange,
                     QWidget* parent = nullptr);

    const std::string& fieldKey() const { return key_; }
    /// Renames the field (its identifiers follow the position of its section); the key stays.
    void setId(const QString& id);
    QLineEdit* edit() const { return edit_; }
    bool bad() const;
    /// The field holds a number the route refuses (a depth of −25 m).
    bool refused() const { return refused_; }

private:
    void edited(const QString& text);
    void showState();

    std::optional<ostrakel::UnitQuantity> quantity_;
    std::string key_;
    QPointer<AtlasRouteBadFields> fields_;
    std::function<void(std::optional<double>)> onChange_;
    /// Whether the route holds a value from this field, so that a bad text clears it only once.
    bool holdsValue_ = false;
    bool (*accepts_)(double) = nullptr;
    bool refused_ = false;
    QLineEdit* edit_;
    FieldRing* ring_;
    QLabel* caption_;
    QLabel* invalid_;
};

} // namespace trevanor
