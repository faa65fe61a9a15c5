// What losing one decompression gas costs: the plan made again without it, in the background.
#pragma once

#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/deco/lost_gas.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace trevanor {

class Store;

class LostGasSection : public QWidget {
    Q_OBJECT
public:
    LostGasSection(Store& store, ostrakel::PlanInput input, QWidget* parent = nullptr);

    /// A plan without a cave part that has an enabled decompression cylinder.
    static bool shows(const ostrakel::PlanInput& input);
    /// A new plan from the owner; checks again when the check's key changed.
    void setInput(ostrakel::PlanInput input);
    /// The cylinder checked: the diver's choice while it is a candidate, else the first one.
    std::optional<std::int64_t> effectiveIndex() const;
    bool busy() const { return busy_; }
    const std::optional<ostrakel::LostGasSwitch::Result>& result() const { return result_; }

private:
    struct Key {
        ostrakel::PlanInput input;
        std::int64_t c;
        std::string lang;
        bool imperial;
        bool operator==(const Key&) const = default;
    };

    void evaluate();
    void rebuild();

    Store& store_;
    ostrakel::PlanInput input_;
    std::optional<std::int64_t> chosen_;
    std::optional<ostrakel::LostGasSwitch::Result> result_;
    bool busy_ = true;
    std::optional<Key> key_;
    OffMainRun run_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
