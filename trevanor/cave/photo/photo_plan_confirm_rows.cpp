// After a retrace, the photo plan's points held back only by values awaiting confirmation, each
// with its confirm button.
#include "trevanor/cave/photo/photo_plan_confirm_rows.hpp"
#include "trevanor/controls/tab_chain.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/photo/vizu_photo_confirm.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>
#include <string>
#include <vector>

namespace trevanor {

namespace {

namespace PP = ostrakel::VizuPhotoPlan;

// The kinds of problem a confirm button can clear. A point with a problem of some other kind gets
// no row, since confirming would not free it.
bool confirmable(PP::Blocker kind) {
    return kind == PP::Blocker::DEPTH_UNCONFIRMED || kind == PP::Blocker::DISTANCE_UNCONFIRMED;
}

} // namespace

PhotoPlanConfirmRows::PhotoPlanConfirmRows(const ostrakel::PlanInput& input, Edit edit,
                                           QWidget* parent)
    : QWidget(parent), edit_(std::move(edit)), rows_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("photoPlanConfirmRows"));
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(4);
    setInput(input);
}

void PhotoPlanConfirmRows::setInput(const ostrakel::PlanInput& input) {
    // takeAt passes the layout item to the caller but leaves its widget with the parent, so the
    // two are released separately. The row is hidden at once and deleted later, because an edit
    // started by a row's own button may lead back here while its click is still being handled.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    TabChain::placeSoon(rows_);
    std::vector<const PP::Problem*> shown;
    if (input.vizu && input.vizu->photoPlan) {
        const auto problems = PP::planBlockers(*input.vizu);
        // A point qualifies when nothing but a confirmation holds it back.
        std::map<std::string, bool> only;
        for (const auto& p : problems) {
            if (p.pointId) {
                // emplace keeps an existing entry, so the first problem sets the verdict and later
                // ones can only lower it. A point with DEPTH_UNCONFIRMED and then a kind that is
                // not confirmable goes from true to false and drops out. Problems without a point
                // are passed over.
                auto [it, fresh] = only.emplace(*p.pointId, confirmable(p.kind));
                if (!fresh) {
                    it->second = it->second && confirmable(p.kind);
                }
            }
        }
        for (const auto& point : input.vizu->points) {
            const auto it = only.find(point.id);
            if (it == only.end() || !it->second) {
                continue;
            }
            for (const auto& p : problems) {
                if (p.pointId == point.id) {
                    // One problem stands for the point, the first in the list, even when both its
                    // depth and its distance are unconfirmed. The pointer stays good because
                    // problems outlives shown.
                    shown.push_back(&p);
                    break;
                }
            }
        }
        int n = 0;
        for (std::size_t i = 0; i < input.vizu->points.size(); ++i) {
            const auto& point = input.vizu->points[i];
            const PP::Problem* problem = nullptr;
            for (const auto* p : shown) {
                if (p->pointId == point.id) {
                    problem = p;
                }
            }
            if (!problem) {
                continue;
            }
            ++n;
            auto* row = new QWidget(this);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            auto* text =
                new QLabel(QString::fromStdString(PP::problemText(*input.vizu, *problem)), row);
            text->setWordWrap(true);
            line->addWidget(text, 1);
            auto* confirm = new QPushButton(QString::fromStdString(PP::Text::text("CONFIRM")), row);
            // The number is the point's place in the plan, not the row's: if the third point alone
            // qualifies, its button is photoPlanConfirm3.
            confirm->setObjectName(QStringLiteral("photoPlanConfirm%1").arg(i + 1));
            confirm->setAutoDefault(false);
            // Copied because the click comes after this call, when the input and its points may be
            // gone.
            const std::string id = point.id;
            connect(confirm, &QPushButton::clicked, this, [this, id] {
                if (!edit_) {
                    return;
                }
                edit_([id](const ostrakel::PlanInput& in) {
                    return ostrakel::VizuEdit::update(in, [&id](ostrakel::VizuPlan& vizu) {
                        vizu = PP::confirmPoint(std::move(vizu), id);
                    });
                });
            });
            line->addWidget(confirm, 0, Qt::AlignTop);
            rows_->addWidget(row);
        }
        // Rows are built before this choice, so n already counts them; with none the widget hides
        // and takes no space.
        setVisible(n > 0);
        return;
    }
    setVisible(false);
}

} // namespace trevanor
