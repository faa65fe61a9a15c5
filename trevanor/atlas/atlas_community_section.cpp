// The community block of an atlas record.
#include "trevanor/atlas/atlas_community_section.hpp"

#include "trevanor/atlas/atlas_community_model.hpp"
#include "trevanor/atlas/atlas_labels.hpp"
#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/community/atlas_feed_client.hpp"
#include "ostrakel/community/atlas_published.hpp"
#include "ostrakel/community/atlas_text.hpp"
#include "ostrakel/util/text_join.hpp"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using AtlasLabels::caption;
using AtlasLabels::secondaryCaption;
using AtlasLabels::semibold;
using AtlasLabels::wrapping;
using ostrakel::AtlasText::t;

/// A framed form section; a title heads it in semibold.
QFrame* formSection(const char* name, const std::string& title, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    // Callers add their widgets through `block->layout()`, and communityBlock casts it to a
    // QVBoxLayout, so the layout set on the frame here must stay one.
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    // An empty title leaves the heading out altogether; testersBlock relies on this to start with
    // its checkbox.
    if (!title.empty()) {
        auto* heading = wrapping(title, frame);
        semibold(heading);
        column->addWidget(heading);
    }
    return frame;
}

// The caption falls back to the KIND_PHOTO text when it is missing, not a string or empty. With
// the caption "Entrance" and no "redistribution" entry, the line is "Entrance", a dash and the
// MEDIA_LINK_ONLY text.
std::string mediaLine(const ostrakel::AnyJSON::Object& media) {
    std::string line;
    if (const auto it = media.find("caption"); it != media.end()) {
        if (const std::string* text = it->second.asString()) {
            line = *text;
        }
    }
    if (line.empty()) {
        line = t("KIND_PHOTO");
    }
    const auto rights = media.find("redistribution");
    // A missing entry and one that is not a string both end as null, so only the exact string
    // "public" keeps the link-only remark off the line.
    const std::string* shared = rights == media.end() ? nullptr : rights->second.asString();
    if (shared == nullptr || *shared != "public") {
        line += " \u2014 " + t("MEDIA_LINK_ONLY");
    }
    return line;
}

/// One published contribution.
QWidget* publishedRow(const ostrakel::AtlasPublished& p, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(q("atlas-published-" + p.id));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(3);

    // The kinds are text keys: each is looked up through `t` before joining, so a new kind needs a
    // text of the same key.
    std::vector<std::string> kinds;
    kinds.reserve(p.kinds.size());
    for (const auto& kind : p.kinds) {
        kinds.push_back(t(kind));
    }
    auto* kindLine = wrapping(ostrakel::joinText(kinds, " \u00B7 "), row);
    semibold(kindLine);
    column->addWidget(kindLine);

    for (const auto& [label, text] : p.texts) {
        column->addWidget(secondaryCaption(label, row));
        column->addWidget(wrapping(text, row));
    }
    for (const auto& media : p.media) {
        column->addWidget(caption(mediaLine(media), row));
    }
    for (const auto& link : p.links) {
        // Plain text keeps a link from the feed from being read as markup. It does not open on a
        // click; the reader can select it and copy it.
        auto* line = new QLabel(q(link), row);
        line->setTextFormat(Qt::PlainText);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // One line that gives way to the column's width instead of widening it.
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        TextStyles::caption(line);
        column->addWidget(line);
    }
    for (const auto& number : p.numbers) {
        column->addWidget(caption(number, row));
    }
    if (p.qualified) {
        auto* qualified = caption(t("STATUS_QUALIFIED"), row);
        semibold(qualified);
        column->addWidget(qualified);
    }

    // The footer's order is the order on screen, one label per entry. Survey authors and source
    // are left out when empty, so no blank labels appear.
    std::vector<std::string> footer{t("CONTRIBUTOR", p.contributor)};
    if (!p.surveyAuthors.empty()) {
        footer.push_back(t("SURVEY_AUTHORS", ostrakel::joinText(p.surveyAuthors, ", ")));
    }
    if (!p.source.empty()) {
        footer.push_back(p.source);
    }
    // Licence and basis share one line. Without a licence the list holds the basis alone, and the
    // join then adds no separator.
    std::vector<std::string> terms;
    if (p.licence) {
        terms.push_back(t("LICENCE", *p.licence));
    }
    terms.push_back(p.basis);
    footer.push_back(ostrakel::joinText(terms, " \u00B7 "));
    footer.push_back(t("STATUS_MODERATED"));
    for (const auto& line : footer) {
        auto* label = secondaryCaption(line, row);
        QFont smallest = label->font();
        smallest.setPointSizeF(smallest.pointSizeF() * 0.9);
        label->setFont(smallest);
        column->addWidget(label);
    }
    return row;
}

} // namespace

// Subscribing and drawing once is all the set-up there is. With the community switch on, this
// first rebuild also queues a refresh, which runs from the event loop after the constructor has
// returned.
AtlasCommunitySection::AtlasCommunitySection(std::string vizuId, AtlasCommunityModel& model,
                                             QWidget* parent)
    : QWidget(parent), vizuId_(std::move(vizuId)), model_(model), outer_(new QVBoxLayout(this)) {
    setObjectName("atlas-community");
    outer_->setContentsMargins(0, 0, 0, 0);
    connect(&model_, &AtlasCommunityModel::changed, this, &AtlasCommunitySection::rebuild);
    rebuild();
}

// Setting the same id again does nothing. For a new one `pulledFor_` still holds the old id, which
// is how rebuild knows that a pull is due.
void AtlasCommunitySection::setVizuId(std::string vizuId) {
    if (vizuId != vizuId_) {
        vizuId_ = std::move(vizuId);
        rebuild();
    }
}

// Runs on every change of the model and replaces all controls, so nothing may be kept in them
// between two calls; what must survive belongs in the model or in this class's fields.
void AtlasCommunitySection::rebuild() {
    if (content_ != nullptr) {
        // Out of the tree at once, deleted later: a control of it may be sending the signal
        // that asked for this.
        content_->hide();
        // Losing its parent also takes the old content out of `outer_`, so the new one does not
        // stack below it.
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    // Must be set before the blocks are built, because testersBlock and communityBlock use
    // `content_` as their parent.
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    outer_->addWidget(content_);

    // With the process switch on, the community block shows whatever the testers' switch says, so
    // the switch is not offered.
    const bool testers = model_.testersBuild() && !ostrakel::AtlasCommunity::enabled();
    const bool community = model_.communityOn();
    if (testers) {
        column->addWidget(testersBlock());
    }
    if (community) {
        column->addWidget(communityBlock());
    }
    // Shown now, not on the layout's later pass, so the redraw is complete when it returns.
    content_->show();
    if (!testers && !community) {
        hide();
    } else if (parentWidget() != nullptr) {
        // A section without parent is a window: showing it stays its owner's call.
        show();
    }

    // Forgetting the cave while the block is off makes switching it on again start a fresh pull.
    if (!community) {
        pulledFor_.reset();
    } else if (pulledFor_ != vizuId_) {
        // The block's pull, once per cave while it stays on screen; queued, since the pull's
        // first change redraws this section.
        pulledFor_ = vizuId_;
        // The id is stored before this call runs. For cave "A" the refresh emits `changed` at its
        // start and end; both redraws find "A" already stored and queue nothing, which would
        // otherwise loop. If a pull is already running, refresh returns at once and this cave is
        // redrawn when that pull ends.
        QMetaObject::invokeMethod(
            this, [this] { model_.refresh(); }, Qt::QueuedConnection);
    }
}

QWidget* AtlasCommunitySection::testersBlock() {
    auto* block = formSection("atlas-community-testers", {}, content_);
    auto* toggle = new QCheckBox(q(t("DEBUG_TOGGLE", t(model_.debugOn() ? "ON" : "OFF"))), block);
    toggle->setObjectName("atlas-community-toggle");
    QFont small = toggle->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    toggle->setFont(small);
    toggle->setChecked(model_.debugOn());
    // Connected after setChecked, so that building the box with the switch on does not write the
    // setting again.
    connect(toggle, &QCheckBox::toggled, this, [this](bool on) { model_.setDebugOn(on); });
    block->layout()->addWidget(toggle);
    return block;
}

QWidget* AtlasCommunitySection::communityBlock() {
    auto* block = formSection("atlas-community-block", t("COMMUNITY_TITLE"), content_);
    auto* column = static_cast<QVBoxLayout*>(block->layout());
    column->addWidget(secondaryCaption(t("COMMUNITY_HINT"), block));

    // Reads only the model's copy in memory, so contributions kept from an earlier run show before
    // a pull ends, or when it fails.
    const auto published = ostrakel::AtlasCard::published(model_.cache(), vizuId_);
    if (published.empty()) {
        auto* empty = wrapping(t("COMMUNITY_EMPTY"), block);
        FieldParts::dim(empty);
        empty->setObjectName("atlas-community-empty");
        column->addWidget(empty);
    }
    for (const auto& p : published) {
        column->addWidget(publishedRow(p, block));
    }

    auto* syncRow = new QHBoxLayout;
    syncRow->setSpacing(8);
    auto* sync = new QPushButton(q(t("COMMUNITY_SYNC")), block);
    sync->setObjectName("atlas-community-sync");
    sync->setFlat(true);
    // No handler re-enables the button: the model emits `changed` when a pull starts and when it
    // ends, and each redraw sets the state anew.
    sync->setEnabled(!model_.busy());
    connect(sync, &QPushButton::clicked, this, [this] { model_.refresh(); });
    syncRow->addWidget(sync, 0, Qt::AlignVCenter);
    if (model_.busy()) {
        auto* progress = new QProgressBar(block);
        progress->setObjectName("atlas-community-progress");
        // A range of 0 to 0 gives Qt's busy indicator, since the model reports no progress.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedSize(48, 8);
        syncRow->addWidget(progress, 0, Qt::AlignVCenter);
    }
    syncRow->addStretch(1);
    column->addLayout(syncRow);

    // There is no note until a refresh has finished in this run; during the next pull the previous
    // one stays.
    if (const auto& note = model_.note()) {
        auto* line = secondaryCaption(*note, block);
        line->setObjectName("atlas-community-note");
        column->addWidget(line);
    }
    return block;
}

std::function<QWidget*(const std::string& vizuId, QWidget* parent)>
atlasCommunitySectionFactory(AtlasCommunityModel& model) {
    // The model is captured by reference, so it must outlive this function object as well as the
    // sections it makes.
    return [&model](const std::string& vizuId, QWidget* parent) -> QWidget* {
        return new AtlasCommunitySection(vizuId, model, parent);
    };
}

} // namespace trevanor
