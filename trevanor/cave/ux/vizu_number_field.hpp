// The cave screens' number field: a title, an entry box between "−" and "+", unit conversion
// for display, and a note line with the allowed range or the last refusal.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace ostrakel {
enum class UnitQuantity;
}

namespace trevanor {

class FieldRing;

/// The caller keeps the value: every change is proposed through `onSet`, and the caller hands a
/// changed value back with `setValue`. Only the typed text and the refusal live here.
class VizuNumberField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label{};
        double value = 0; ///< stored (metric) unit
        double lower = 0;
        double upper = 0;
        double step = 1;
        int digits = 0; ///< decimals when not shown in imperial units
        /// With a quantity the value is shown and typed in the current unit system.
        std::optional<ostrakel::UnitQuantity> quantity{};
        QString unit{}; ///< used without `quantity`; may be empty
        QString id{};   ///< stem of the parts' names; empty: no names
        /// Asked when an empty entry is committed; true accepts it.
        std::function<bool()> onEmpty{};
        /// Proposes a stored value; true when it was taken.
        std::function<bool(double)> onSet{};
    };

    explicit VizuNumberField(Options options, QWidget* parent = nullptr);

    /// The step buttons' least side, and the gaps of the field's row and column.
    static constexpr int stepSide = 30;
    static constexpr int rowGap = 6;
    static constexpr int columnGap = 2;
    /// How far the box stands from the field's left edge: past the "−" button and its gap.
    static int boxIndent();

    /// A value changed by the caller; the typed text follows unless the box has focus. An
    /// earlier refusal stays.
    void setValue(double value);
    double value() const { return options_.value; }
    QString text() const;
    /// The last refusal; empty when the range is shown. The box is ringed red meanwhile.
    QString error() const { return error_; }

    /// `value` as the field shows it: converted with a quantity (whole numbers in imperial
    /// units), else `digits` decimals; halves away from zero; a decimal comma except in English
    /// and Chinese.
    static QString format(double value, int digits,
                          const std::optional<ostrakel::UnitQuantity>& quantity);

    /// Reads and proposes the typed text (Return and leaving the box do this).
    void commit();
    void stepDown();
    void stepUp();

private:
    QString unitLabel() const;
    QString formatted(double value) const;
    QString rangeText() const;
    void propose(double value);
    void refuse(const QString& typed);
    void showState();
    /// A proposal the owner took: the field holds it, unless the owner set a value meanwhile.
    void taken(double proposal, std::uint64_t setsBefore);

    Options options_;
    /// How many values the owner has set: one set while a proposal is taken wins over it.
    std::uint64_t sets_ = 0;
    QString error_;
    QLabel* title_;
    QToolButton* minus_;
    QLineEdit* edit_;
    QToolButton* plus_;
    QLabel* note_;
    FieldRing* ring_;
};

/// A whole count between two bounds with "−" and "+"; it keeps no state of its own.
class VizuCountStepper : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label{};
        int value = 0;
        int lo = 0;
        int hi = 0;
        bool edited = false; ///< set by hand rather than computed: a pencil mark
        QString id{};
        std::function<void(int)> onChange{};
    };

    explicit VizuCountStepper(Options options, QWidget* parent = nullptr);
    void setValue(int value, bool edited);
    int value() const { return options_.value; }

private:
    void showState();

    Options options_;
    QLabel* title_;
    QToolButton* minus_;
    QLabel* count_;
    QToolButton* plus_;
};

} // namespace trevanor
