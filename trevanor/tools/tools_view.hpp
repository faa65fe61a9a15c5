// The gas tools page: seven calculators a diver checks a gas with at the surface, computed at
// sea level in the water of the plan defaults or of a density typed here.
#pragma once

#include "trevanor/state/store.hpp"
#include "trevanor/state/tools_inputs.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/units.hpp"

#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QResizeEvent;
class QScrollArea;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class CylinderSizeField;
class GasEditor;
class ResultsPad;
class NumField;
class WaterDensityField;

class ToolsView : public QWidget {
    Q_OBJECT
public:
    /// What the diver typed; kept by the state, so a rebuilt page shows it again.
    using Inputs = ToolsInputs;

    explicit ToolsView(Store& store, QWidget* parent = nullptr);
    ~ToolsView() override;

    const Inputs& inputs() const { return in_; }
    /// The plan defaults' water at altitude 0, with the density typed here when there is one.
    ostrakel::DiveEnvironment env() const;
    /// The best mix the best-mix card shows now.
    ostrakel::Gas bestMix() const;
    /// The pressure a cylinder without one of its own is named at: the fill of the diver's
    /// units (200 bar, 3000 psi), as the dive log names a cylinder not yet given a fill.
    static double ratedBar();
    /// The breathing rate the breathing-rate card shows now, L/min.
    double measuredRate() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Two columns of cards where both fit the page's width, one where the second would be cut.
    void arrangeCards();
    QWidget* card(const char* id, int title, QWidget* content);
    NumField* field(const char* stem, const QString& label, double step, double lower, double upper,
                    const std::string& unit, int digits, bool depth, bool pressure, bool gasRate,
                    double Inputs::*value, QWidget* parent);
    QWidget* depthRow(const char* card, QWidget* parent);
    QWidget* gasAtDepth();
    QWidget* bestMixCard();
    QWidget* blend();
    QWidget* topUp();
    QWidget* minimumGas();
    QWidget* breathing();
    QWidget* nitrox();
    /// The cards, as bits: an edit recomputes only the cards that read what it changed.
    enum Card : unsigned {
        gasAtDepthBit = 1U << 0U,
        bestMixBit = 1U << 1U,
        blendBit = 1U << 2U,
        topUpBit = 1U << 3U,
        minGasBit = 1U << 4U,
        sacBit = 1U << 5U,
        nitroxBit = 1U << 6U,
        allBits = (1U << 7U) - 1U,
    };
    static unsigned cardsReading(double Inputs::*value);
    /// One typed number taken: the other fields showing it and the cards reading it follow.
    void edited(double Inputs::*value, double typed);
    /// Every card's results anew from the inputs (the fields too, for a change of units or
    /// water); the inputs keep their focus.
    void refresh();
    void refreshCards(unsigned cards);
    void refreshGasAtDepth();
    void refreshBestMix();
    void refreshBlend();
    void refreshTopUp();
    void refreshMinimumGas();
    void refreshBreathing();
    void refreshNitrox();
    /// The results of a card, begun anew for a refresh.
    ResultsPad& results(const char* card);
    void addPad(const char* card, QVBoxLayout* column);

    Store& store_;
    Inputs& in_;
    QScrollArea* scroll_ = nullptr;
    QGridLayout* grid_ = nullptr;
    std::vector<QWidget*> cards_;
    int columns_ = 0;
    WaterDensityField* density_ = nullptr;
    std::vector<NumField*> fields_;
    std::vector<std::pair<NumField*, double Inputs::*>> bound_;
    /// Inputs in a unit quantity: until typed they hold the round default of the diver's units.
    std::vector<std::pair<double Inputs::*, ostrakel::UnitQuantity>> defaults_;
    std::vector<double Inputs::*>& typed_;
    std::map<std::string, std::unique_ptr<ResultsPad>, std::less<>> results_;
    CylinderSizeField* fillSize_ = nullptr;
    CylinderSizeField* sacSize_ = nullptr;
};

} // namespace trevanor
