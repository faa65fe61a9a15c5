// The one-line editor of a breathing gas by its oxygen and helium percentages.
#include "trevanor/widgets/gas_editor.hpp"

#include "trevanor/controls/metric_card.hpp"
#include "trevanor/widgets/int_field.hpp"

#include "ostrakel/gas/gas_preset.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QFontDatabase>
#include <QHBoxLayout>

#include <string>

namespace trevanor {

using ostrakel::Gas;
namespace Edit = ostrakel::GasPercentEdit;

namespace {

/// {0}: the fraction that gave way ("O₂", "He"), {1}: its new percentage.
constexpr int gaveWay = 26750;

} // namespace

GasEditor::GasEditor(Gas gas, bool help, QWidget* parent)
    : QWidget(parent), gas_(gas), name_(new ShrinkingLabel({}, 0.8, this)),
      o2_(new IntField({.label = QStringLiteral("O₂"),
                        .lower = 5,
                        .upper = 100,
                        .help = help ? QStringLiteral("gas_o2") : QString()},
                       Edit::percent(gas.fO2), this)),
      he_(new IntField({.label = QStringLiteral("He"),
                        .lower = 0,
                        .upper = 95,
                        .help = help ? QStringLiteral("gas_he") : QString()},
                       Edit::percent(gas.fHe), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setBold(true);
    name_->setFont(mono);
    name_->setFixedWidth(68);
    name_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(name_);
    row->addWidget(o2_);
    row->addWidget(he_);
    row->addStretch(1);
    connect(o2_, &IntField::valueEdited, this,
            [this](int percent) { apply(Edit::withOxygen(gas_, percent), he_); });
    connect(he_, &IntField::valueEdited, this,
            [this](int percent) { apply(Edit::withHelium(gas_, percent), o2_); });
    connect(o2_, &IntField::helpRequested, this, &GasEditor::helpRequested);
    connect(he_, &IntField::helpRequested, this, &GasEditor::helpRequested);
    showGas();
}

void GasEditor::setStem(const QString& stem) {
    setObjectName(stem);
    name_->setObjectName(stem + ".name");
    o2_->setStem(stem + ".o2");
    he_->setStem(stem + ".he");
}

void GasEditor::setGas(Gas gas) {
    gas_ = gas;
    showGas();
}

QString GasEditor::nameText() const {
    return name_->text();
}

void GasEditor::apply(const std::vector<Gas>& writes, IntField* other) {
    for (const Gas& write : writes) {
        gas_ = write;
        emit gasEdited(gas_);
    }
    showGas();
    // The edited fraction wins and the other gives way: the diver did not touch that one, so
    // its field says what it became and why.
    if (writes.size() > 1) {
        const bool oxygen = other == o2_;
        other->tell(QString::fromStdString(
            ostrakel::I18n::text(gaveWay, oxygen ? "O₂" : "He",
                                 std::to_string(Edit::percent(oxygen ? gas_.fO2 : gas_.fHe)))));
    }
}

void GasEditor::showGas() {
    // The gas's name in the diver's language ("Air" is a word, "Tx21/35" is not).
    const QString name = QString::fromStdString(ostrakel::GasWords::shown(gas_.name()));
    name_->setText(name);
    name_->setAccessibleName(name);
    o2_->setValue(Edit::percent(gas_.fO2));
    he_->setValue(Edit::percent(gas_.fHe));
}

} // namespace trevanor
