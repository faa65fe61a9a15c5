// The signed-in user's proposals to the community cave cards with the server's verdicts.
#pragma once

#include "ostrakel/caveplan/vizu_card_proposal.hpp"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace trevanor {

class Store;

/// Loads once when made while signed in; only reads.
class VizuCardProposalsScreen : public QWidget {
    Q_OBJECT
public:
    explicit VizuCardProposalsScreen(Store& store, QWidget* parent = nullptr);
    void load();

private:
    void rebuild();

    Store& store_;
    std::optional<std::vector<ostrakel::VizuCardProposal>> items_;
    std::optional<std::string> error_;
    QVBoxLayout* column_;
};

} // namespace trevanor
