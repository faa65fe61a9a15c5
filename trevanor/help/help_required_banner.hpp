// The band that lists the inputs a plan still lacks, with a way to each missing input.
#pragma once

#include "ostrakel/help/help_required.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"

#include <QFrame>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QThreadPool;
class QVBoxLayout;

namespace trevanor {

class OffMainRun;

/// Computes its list off the main thread whenever the plan, the host's key, the language or
/// the unit system change; hidden while the list is empty.
class HelpRequiredBanner : public QFrame {
    Q_OBJECT
public:
    using Need = ostrakel::HelpRequired::Need;
    using Compute = std::function<std::vector<Need>(const ostrakel::PlanInput&)>;

    struct Key {
        std::optional<ostrakel::PlanInput> input;
        std::string key;
        std::string lang;
        bool imperial = false;

        bool operator==(const Key&) const = default;
    };

    /// Empty `onGo` does nothing; empty `opensCard` opens the card of every row.
    HelpRequiredBanner(QThreadPool& pool, std::string key, Compute compute,
                       std::function<void(const Need&)> onGo = {},
                       std::function<bool(const Need&)> opensCard = {}, QWidget* parent = nullptr);
    ~HelpRequiredBanner() override;

    /// A new key starts a new computation; no plan empties the list at once.
    void setInput(const std::optional<ostrakel::PlanInput>& input);
    void setKey(std::string key);

    const std::vector<Need>& needs() const { return needs_; }
    /// The rows shown: the blocking needs when there are any, else all.
    static std::vector<Need> shown(const std::vector<Need>& needs);
    /// The parameter whose help card a row asked for, if any.
    const std::optional<std::string>& card() const { return card_; }
    /// Activates row `index` as a click does; nothing for a row without a parameter.
    void go(int index);

signals:
    /// A row asked for the help card of this parameter.
    void cardRequested(const QString& paramId);
    /// The list changed; carries the summary that is announced.
    void announced(const QString& summary);

private:
    void refresh();
    void rebuild();

    std::string key_;
    Compute compute_;
    std::function<void(const Need&)> onGo_;
    std::function<bool(const Need&)> opensCard_;
    OffMainRun* run_;
    std::optional<ostrakel::PlanInput> input_;
    std::optional<Key> runningKey_;
    std::vector<Need> needs_;
    std::vector<Need> rows_;
    std::optional<std::string> card_;
    QVBoxLayout* column_;
};

} // namespace trevanor
