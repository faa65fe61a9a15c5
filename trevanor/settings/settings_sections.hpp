// The sections of the settings page besides the account and help: the unit note, the default
// breathing rates and factors, the certification checks, the gas prices and the legal links.
#pragma once

#include <QGroupBox>
#include <QString>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace trevanor {

class NumField;
class RmvFactorFields;
class Store;

/// The default bottom and deco rates for new plans, their factors, and the rate the log measured.
class BreathingSection : public QGroupBox {
    Q_OBJECT
public:
    explicit BreathingSection(Store& store, QWidget* parent = nullptr);
    ~BreathingSection() override;
    /// A measured rate as the defaults take it: whole, within 5 … 60 (no number: 5).
    static double takenRate(double measured);

private:
    void refresh();

    Store& store_;
    NumField* bottom_;
    NumField* deco_;
    RmvFactorFields* factors_ = nullptr;
    QLabel* planners_;
    QLabel* measured_;
    QWidget* measuredRow_;
};

/// The currency and the prices per litre (per cubic foot in imperial units) and per fill.
class GasPricesSection : public QGroupBox {
    Q_OBJECT
public:
    explicit GasPricesSection(Store& store, QWidget* parent = nullptr);
    ~GasPricesSection() override;
    /// Up to three letters of any script, upper case; none when no letter was typed.
    static std::optional<std::string> currency(const QString& typed);

private:
    void refresh();

    Store& store_;
    QLineEdit* currency_;
    NumField* helium_;
    NumField* oxygen_;
    NumField* air_;
    NumField* fee_;
};

/// The certification check switch with its notes, and the equipment question switch.
class CertSettingsSection : public QGroupBox {
    Q_OBJECT
public:
    explicit CertSettingsSection(Store& store, QWidget* parent = nullptr);

private:
    void refresh();

    Store& store_;
    QLabel* serverOff_;
};

/// The terms of use and privacy pages, opened in the browser.
class LegalSection : public QGroupBox {
    Q_OBJECT
public:
    explicit LegalSection(QWidget* parent = nullptr);
};

} // namespace trevanor
