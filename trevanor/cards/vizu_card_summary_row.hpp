// A community cave card in a few lines: a list row of a card summary and a status capsule.
#pragma once

#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/caveplan/vizu_card_summary.hpp"

#include <QLabel>
#include <QWidget>

namespace trevanor {

/// Name, the site when it differs, a facts line and the attribution when there is one.
class VizuCardSummaryRow : public QWidget {
    Q_OBJECT
public:
    explicit VizuCardSummaryRow(const ostrakel::VizuCardSummary& summary,
                                QWidget* parent = nullptr);
    /// Entry type, status, depth, level and distance, those present, joined by " · ".
    static std::string factsLine(const ostrakel::VizuCardSummary& summary);
};

/// The status line on a capsule tinted by the status: orange draft, blue community, green
/// verified.
class VizuCardStatusBadge : public QLabel {
    Q_OBJECT
public:
    explicit VizuCardStatusBadge(const ostrakel::VizuCard& card, QWidget* parent = nullptr);
    static QColor colour(ostrakel::VizuCardStatus status);
};

} // namespace trevanor
