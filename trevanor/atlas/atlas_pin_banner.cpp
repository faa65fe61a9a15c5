// The pin block of a cave plan's atlas route.
#include "trevanor/atlas/atlas_pin_banner.hpp"

#include "trevanor/atlas/atlas_community_model.hpp"
#include "trevanor/atlas/atlas_labels.hpp"
#include "trevanor/atlas/atlas_pin_review_sheet.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/community/atlas_change_lines.hpp"
#include "ostrakel/community/atlas_pin_build.hpp"
#include "ostrakel/community/atlas_text.hpp"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using AtlasLabels::caption;
using ostrakel::AtlasText::t;

QPushButton* bannerBorderless(const std::string& title, const char* name, QWidget* parent) {
    auto* button = new QPushButton(q(title), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    // Maximum width keeps the button no wider than its text, although the column would stretch it.
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return button;
}

/// The part of a community route name after its last "/r/"; the whole name without one.
std::string shortRouteName(const std::string& name) {
    constexpr std::string_view mark = "/r/";
    // Searching from the end matters when the mark occurs twice: in "a/r/b/r/c" it is found at 5,
    // and the text from 5 + 3 = 8 on is "c".
    const auto at = name.rfind(mark);
    return at == std::string::npos ? name : name.substr(at + mark.size());
}

} // namespace

// The model is held by reference and must outlive the banner. The client and both callbacks may be
// empty; each is tested before use.
AtlasPinBanner::AtlasPinBanner(ostrakel::PlanInput input, ostrakel::SyncClient* client,
                               std::function<void(const ostrakel::VizuAtlasRoute&)> onPin,
                               std::function<void(const ostrakel::AtlasPins::Revision&)> onRevision,
                               AtlasCommunityModel& model, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), client_(client), onPin_(std::move(onPin)),
      onRevision_(std::move(onRevision)), model_(model), outer_(new QVBoxLayout(this)) {
    setObjectName("atlas-pin-banner");
    outer_->setContentsMargins(0, 0, 0, 0);
    // Each change in the model rebuilds the whole block, so what is shown never has to be patched
    // piece by piece.
    connect(&model_, &AtlasCommunityModel::changed, this, &AtlasPinBanner::rebuild);
    rebuild();
}

AtlasPinReviewSheet* AtlasPinBanner::reviewSheet() const {
    return sheet_;
}

void AtlasPinBanner::showEvent(QShowEvent* event) {
    // Later refreshes then pull with the signed-in account.
    if (client_ != nullptr) {
        model_.setClient(client_);
    }
    QWidget::showEvent(event);
}

// Rebuilds the block from the route and the cache. It is hidden without community, a route or a
// candidate to link; otherwise it offers a link, confirms an unchanged pin, or lists the changes
// with a review button.
void AtlasPinBanner::rebuild() {
    if (content_ != nullptr) {
        // Out of the tree at once, deleted later: its button may be sending the signal.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
        content_ = nullptr;
    }
    // Points into input_ and is null when the plan or its atlas route is absent; nothing is
    // copied.
    const ostrakel::VizuAtlasRoute* route =
        input_.vizu && input_.vizu->atlasRoute ? &*input_.vizu->atlasRoute : nullptr;
    if (!model_.communityOn() || route == nullptr) {
        hide();
        return;
    }
    const auto& cache = model_.cache();
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    if (const auto& pinned = route->source.pin; !pinned) {
        const auto names = ostrakel::AtlasPins::atlasRoutes(cache, route->source.recordId);
        if (names.empty()) {
            // This frame can be deleted directly, unlike the old content: it was just built and
            // none of its buttons can be sending a signal.
            delete frame;
            hide();
            return;
        }
        // Only the first matching route is offered. The name is copied because the click comes
        // long after `names` is gone.
        const std::string name = names.front();
        auto* link = bannerBorderless(t("PIN_LINK", shortRouteName(name)), "atlas-pin-link", frame);
        connect(link, &QPushButton::clicked, this, [this, name] { pin(name); });
        column->addWidget(link);
        auto* hint = caption(t("PIN_LINK_HINT"), frame);
        TextStyles::note(hint);
        hint->setObjectName("atlas-pin-hint");
        column->addWidget(hint);
    } else if (const auto changes = ostrakel::AtlasPins::diff(*pinned, cache); changes.empty()) {
        // `pinned` comes from the first condition and stays in scope here; this branch and the
        // next are reached only when it holds a value.
        auto* linked = caption(t("PIN_LINKED", pinned->seq), frame);
        TextStyles::note(linked);
        linked->setObjectName("atlas-pin-linked");
        column->addWidget(linked);
    } else {
        // One reverted entry is enough to raise the alert: three changes with one "reverted" show
        // as danger, three without as a warning.
        const bool reverted = std::any_of(changes.begin(), changes.end(),
                                          [](const auto& c) { return c.change == "reverted"; });
        auto* alert = new SeverityLine(q(t("PIN_CHANGED", pinned->seq, cache.seq)),
                                       reverted ? ostrakel::WarningSeverity::danger
                                                : ostrakel::WarningSeverity::warning,
                                       true, frame);
        alert->setObjectName("atlas-pin-changed");
        column->addWidget(alert);
        column->addWidget(caption(t("PIN_UNCHANGED_NOTE"), frame));
        for (const auto& change : changes) {
            auto* line = caption(ostrakel::AtlasPins::describe(change, cache, route), frame);
            // The change lines share one object name, so a search by name can find several.
            line->setObjectName("atlas-pin-change");
            column->addWidget(line);
        }
        auto* review = bannerBorderless(t("PIN_REVIEW"), "atlas-pin-review", frame);
        connect(review, &QPushButton::clicked, this, &AtlasPinBanner::openReview);
        column->addWidget(review);
    }
    content_ = frame;
    outer_->addWidget(frame);
    // A child created under a widget already on screen starts hidden, so a rebuild of a visible
    // banner has to show it.
    frame->show();
    // Undoes the hide() of an earlier rebuild that had nothing to show.
    if (parentWidget() != nullptr) {
        // A banner without parent is a window: showing it stays its owner's call.
        show();
    }
}

void AtlasPinBanner::pin(const std::string& routeName) {
    // Tests the route again instead of relying on the button having been built for one.
    if (!input_.vizu || !input_.vizu->atlasRoute) {
        return;
    }
    const auto& route = *input_.vizu->atlasRoute;
    const auto& cache = model_.cache();
    // The sections are matched to the named community route first, because build() needs those
    // links to make the pin that pinned() then puts on the route.
    const auto links = ostrakel::AtlasPins::linkSections(route, cache, routeName);
    auto pinned =
        ostrakel::AtlasPins::pinned(route, ostrakel::AtlasPins::build(route, cache, links, {}));
    // The new route is only handed out; input_ is not changed here, so keeping it is up to the
    // callback.
    if (onPin_) {
        onPin_(pinned);
    }
}

void AtlasPinBanner::openReview() {
    // One review at a time: a second click brings the open sheet forward and keeps what was done
    // in it.
    if (sheet_) {
        sheet_->raise();
        return;
    }
    auto* sheet = new AtlasPinReviewSheet(
        input_, model_.cache(),
        [this](std::optional<ostrakel::AtlasPins::Revision> revision) {
            // The sheet itself makes this call, so it is hidden and deleted later, not at once.
            // sheet_ is cleared before onRevision_ runs, so that callback already finds no open
            // review.
            if (sheet_) {
                sheet_->hide();
                sheet_->deleteLater();
                sheet_ = nullptr;
            }
            // Closing without a revision ends the review and reports nothing.
            if (revision && onRevision_) {
                onRevision_(*revision);
            }
        },
        this);
    sheet->setWindowModality(Qt::WindowModal);
    sheet_ = sheet;
    // open() returns at once, so the outcome arrives only through the callback above; sheet_ is
    // set beforehand so the callback can find the sheet.
    sheet->open();
}

} // namespace trevanor
