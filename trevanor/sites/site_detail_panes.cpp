// The detail panes of the dive sites screen: an own site, a found site, a centre and a place
// of logged dives, with the briefing and the dives block.
#include "trevanor/cards/vizu_card_browser.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/sites/dive_sites_view.hpp"
#include "trevanor/sites/list_detail_layout.hpp"
#include "trevanor/sites/site_plan_buttons.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/texts/date_forms.hpp"
#include "trevanor/trips/photo_gallery.hpp"

#include "ostrakel/divelog/my_dives.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/sync/deep_link.hpp"
#include "ostrakel/text/distance_text.hpp"
#include "ostrakel/text/units.hpp"

#include <fmt/format.h>

#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace trevanor {
namespace {

namespace Screen = SitesScreen;

// Builds the detail pane for the current selection and swaps it into a scroll area. rebuildDetail
// gathers the selected record, briefing state, origin, language and units into a key, stops if the
// key equals the last one, and otherwise calls one of four builders. Each builder returns a new
// widget tree without a parent, put together from the small helpers here and the shared dives and
// briefing blocks. A shown pane is replaced rather than edited: its buttons hold copies of the
// record and call into the view or the store, and a changed record appears through a new key.
constexpr int diveRadiusText = 23208; ///< {0}: the radius with its unit

// A call with an id alone picks this overload, because a plain function wins over the template
// below, which also accepts an empty argument list. Calls with arguments go to the template and
// have their placeholders filled.
QString pt(int id) {
    return Catalog::text(id);
}

template <class... A> QString pt(int id, const A&... args) {
    return q(ostrakel::I18n::text(id, args...));
}

QLabel* plain(const QString& text, QWidget* parent, const QString& name = {}, bool caption = true) {
    auto* label = new QLabel(text, parent);
    // Names and notes come from records, so markup in them is shown as typed instead of being
    // interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    if (caption) {
        QFont f = label->font();
        // Captions are scaled from the label's own font: 10 points become 9.2.
        f.setPointSizeF(f.pointSizeF() * 0.92);
        label->setFont(f);
    }
    return label;
}

// Gives back two things: the frame as the result and its layout through column, which the caller
// then fills. The builders pass a null parent, so the pane has no owner until the scroll area
// takes it.
QWidget* paneFrame(QWidget* parent, const QString& name, QVBoxLayout*& column) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    column = new QVBoxLayout(frame);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    return frame;
}

QLabel* headline(const QString& text, QWidget* parent, const QString& name) {
    auto* label = plain(text, parent, name, false);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// This label is rich text, so address and shown text are both escaped before they enter the
// anchor. The two-argument arg() fills both markers in one pass; with chained calls, a "%2F"
// inside the address would be taken for the second marker.
QLabel* link(const QString& url, const QString& shown, QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    label->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), shown.toHtmlEscaped()));
    return label;
}

// The glyph is fixed when the star is built. A click only tells the store, and the new state shows
// once the pane is rebuilt from the changed record.
QToolButton* favoriteStar(QWidget* pane, bool on) {
    auto* star = new QToolButton(pane);
    star->setObjectName("sitesDetail.favorite");
    star->setAutoRaise(true);
    star->setText(on ? QString::fromUtf8("★") : QString::fromUtf8("☆"));
    star->setStyleSheet("QToolButton { color: #e0a800; font-size: 16px; }");
    return star;
}

/// Edit, show in maps, and the delete button at the far end.
QHBoxLayout* actionRow(QWidget* pane, QObject* context, std::function<void()> edit,
                       std::function<void()> maps, std::function<void()> remove) {
    // The layout has no parent until the caller adds it to its column, while the buttons belong to
    // the pane from the start.
    auto* actions = new QHBoxLayout;
    auto* editButton = new QPushButton(pt(619), pane);
    editButton->setObjectName("sitesDetail.edit");
    // With context as the receiver, Qt drops the connection when that object is destroyed. The
    // callbacks passed in capture the same object, so they cannot run after it is gone.
    QObject::connect(editButton, &QPushButton::clicked, context, std::move(edit));
    auto* mapsButton = new QPushButton(pt(667), pane);
    mapsButton->setObjectName("sitesDetail.showInMaps");
    QObject::connect(mapsButton, &QPushButton::clicked, context, std::move(maps));
    auto* trash = new QPushButton(pane);
    trash->setObjectName("sitesDetail.delete");
    trash->setIcon(QIcon::fromTheme("user-trash"));
    trash->setToolTip(pt(556));
    // An icon theme without this icon yields a null QIcon, and the button would be blank without
    // the text.
    if (trash->icon().isNull()) {
        trash->setText(pt(556));
    }
    QObject::connect(trash, &QPushButton::clicked, context, std::move(remove));
    actions->addWidget(editButton);
    actions->addWidget(mapsButton);
    actions->addStretch(1);
    actions->addWidget(trash);
    return actions;
}

/// The position and the distance from the point distances are measured from.
QLabel* positionLine(const ostrakel::DiveSite& site, SitesScreen::Coordinate from, QWidget* pane) {
    // The coordinate pair holds latitude first and longitude second.
    const double km =
        ostrakel::Geo::distanceKm(from.first, from.second, site.latitude, site.longitude);
    return plain(q(ostrakel::DiveSites::coordinateLabel(site) + " · " + Screen::distanceLabel(km)),
                 pane, "sitesDetail.position");
}

QLabel* kindLine(const ostrakel::DiveSite& site, QWidget* pane) {
    return plain(q(Screen::joined({ostrakel::SiteLabels::text(site.type),
                                   ostrakel::SiteLabels::text(site.difficulty),
                                   ostrakel::SiteLabels::text(site.entry)})),
                 pane, "sitesDetail.kind");
}

std::string depthText(const ostrakel::DiveSite& site) {
    // An unset depth gives a dash, but a stored 0 is still formatted as a depth.
    if (!site.maxDepthM) {
        return "—";
    }
    return Screen::depthText(*site.maxDepthM);
}

} // namespace

// Selected ids are looked up in the current lists on each call, so an id whose record has gone
// leaves the key without a record, and the detail area is hidden.
void DiveSitesView::rebuildDetail() {
    DetailKey key;
    if (layer_ == SiteLayer::sites) {
        if (selectedSpotID_) {
            for (const auto& spot : spots_) {
                if (spot.id == *selectedSpotID_) {
                    key.spot = spot;
                }
            }
        }
        // A spot that was found wins over a selected site. Own sites are searched before found
        // ones, so an id present in both lists opens the own pane; key.found records which list
        // matched and later picks the builder.
        if (!key.spot && selectedSiteID_) {
            for (const auto& site : ownSites_) {
                if (site.id == *selectedSiteID_) {
                    key.site = site;
                    break;
                }
            }
            if (!key.site) {
                for (const auto& site : found_) {
                    if (site.id == *selectedSiteID_) {
                        key.site = site;
                        key.found = true;
                        break;
                    }
                }
            }
        }
    } else if (selectedCenterID_) {
        for (const auto& center : ownCenters_) {
            if (center.id == *selectedCenterID_) {
                key.center = center;
                break;
            }
        }
    }
    if (key.site) {
        const auto b = briefing_.find(key.site->id);
        // The states are 0 for no entry, 1 for loading, 2 for an entry without an article and 3
        // for an entry with one. Loading is tested first, so it wins over an entry that is already
        // there. These are the same cases briefingView tells apart.
        key.briefingState = briefingLoading_ == key.site->id ? 1
                            : b == briefing_.end()           ? 0
                            : b->second                      ? 3
                                                             : 2;
        // With the title in the key, a different article causes a rebuild even though the state
        // stays 3.
        key.briefingTitle = b != briefing_.end() && b->second ? b->second->title : std::string();
    }
    // These values are not part of the record but change what the pane says: the origin alters the
    // distance, and language and units alter the wording and numbers.
    key.origin = origin();
    key.logCount = store_.log().size();
    key.language = ostrakel::I18n::language();
    key.units = static_cast<int>(ostrakel::Units::system());
    // Keeping the pane when nothing changed spares its scroll position and avoids building the
    // photo gallery and map card again.
    if (detailKey_ && *detailKey_ == key) {
        return;
    }
    // Stored for an empty selection too, so repeated calls with nothing selected also stop at the
    // comparison above.
    detailKey_ = key;
    QWidget* pane = nullptr;
    if (key.spot) {
        pane = spotDetail(*key.spot);
    } else if (key.site) {
        pane = key.found ? foundDetail(*key.site) : siteDetail(*key.site);
    } else if (key.center) {
        pane = centerDetail(*key.center);
    }
    // setWidget would delete the old pane at once. Taking it out first and using deleteLater lets
    // a click handler on one of its buttons finish before the button goes away.
    if (auto* old = detailArea_->takeWidget()) {
        old->deleteLater();
    }
    detailArea_->setVisible(pane != nullptr);
    if (pane) {
        detailArea_->setWidget(pane);
        TabChain::placeSoon(pane);
        // The detail's share of the column follows its content, also when it grows later.
        pane->installEventFilter(this);
    }
    // Discards the layout's cached sizes, which were worked out for the previous pane or for a
    // hidden area.
    detailColumn_->invalidate();
}

// Rows for region, certification, season and dives are added only when there is something to show,
// so code that looks up their object names must expect them to be absent.
QWidget* DiveSitesView::siteDetail(const ostrakel::DiveSite& site) {
    QVBoxLayout* column = nullptr;
    auto* pane = paneFrame(nullptr, "sitesDetail.site", column);
    auto* header = new QHBoxLayout;
    header->addWidget(headline(q(site.name), pane, "sitesDetail.name"), 1);
    auto* star = favoriteStar(pane, site.favorite);
    // The site is captured by value because the parameter refers to the local key in
    // rebuildDetail, which is gone by the time of a click. The other handlers in these builders
    // copy their record for the same reason.
    connect(star, &QToolButton::clicked, this,
            [this, site] { store_.siteState().toggleFavorite(site); });
    header->addWidget(star);
    column->addLayout(header);
    if (!site.region.empty()) {
        column->addWidget(plain(q(site.region), pane, "sitesDetail.region", false));
    }
    column->addWidget(positionLine(site, origin(), pane));
    column->addWidget(kindLine(site, pane));
    std::string depthLine =
        ostrakel::I18n::text(636) + ": " + depthText(site) + " · " + Screen::waterSummary(site);
    // Altitude appears here only above sea level, while briefingView adds its altitude text
    // without this test.
    if (site.altitudeM > 0) {
        depthLine += " · " + Screen::altitudeText(site);
    }
    column->addWidget(plain(q(depthLine), pane, "sitesDetail.depth"));
    if (!site.certification.empty()) {
        column->addWidget(
            plain(pt(642) + ": " + q(site.certification), pane, "sitesDetail.certification"));
    }
    if (!site.season.empty()) {
        column->addWidget(plain(pt(643) + ": " + q(site.season), pane, "sitesDetail.season"));
    }
    // Used twice: for the dives block right below, and for the deepest logged dive handed to the
    // plan buttons further down.
    const auto dives = ostrakel::MyDives::entries(site, store_.diveLog().logEntries());
    if (!dives.empty()) {
        column->addWidget(myDivesView(dives, true, pane));
    }
    column->addWidget(briefingView(site, pane));
    // The map card's place: the site map card is built into this slot by its owner.
    auto* cardSlot = new QWidget(pane);
    cardSlot->setObjectName(mapCardSlotName);
    auto* cardColumn = new QVBoxLayout(cardSlot);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    // Both the callback and the card it returns may be null. The named slot is added to the pane
    // either way and then simply stays empty.
    if (mapCard_) {
        if (auto* card = mapCard_(site, cardSlot)) {
            cardColumn->addWidget(card);
        }
    }
    column->addWidget(cardSlot);
    auto* photos = new QWidget(pane);
    photos->setObjectName("sitesDetail.photos");
    auto* photoColumn = new QVBoxLayout(photos);
    photoColumn->setContentsMargins(0, 0, 0, 0);
    photoColumn->setSpacing(6);
    photoColumn->addWidget(headline(pt(892), photos, "sitesDetail.photos.title"));
    photoColumn->addWidget(new PhotoGallery(store_.trips().tripUI(), ostrakel::PhotoOwnerKind::site,
                                            site.id.lowercaseText(), std::nullopt, photos));
    column->addWidget(photos);
    auto* apply = new QPushButton(pt(651), pane);
    apply->setObjectName("sitesDetail.apply");
    connect(apply, &QPushButton::clicked, this, [this, site] { applying(site); });
    column->addWidget(apply);
    // Stays unset unless some dive has a depth above zero. Logged depths of 0, 18.5 and 12 give
    // 18.5; a single 0 gives no value rather than a maximum of 0.
    std::optional<double> loggedMaxDepthM;
    for (const auto& dive : dives) {
        if (dive.maxDepthM > 0 && (!loggedMaxDepthM || dive.maxDepthM > *loggedMaxDepthM)) {
            loggedMaxDepthM = dive.maxDepthM;
        }
    }
    auto* planButtons = new SitePlanButtons(
        store_, site, loggedMaxDepthM,
        [this] {
            // Callback and mode are both read when the button is used, so a switch to or from CCR
            // after the pane was built still counts. Without a planner callback nothing happens
            // here.
            if (toPlanner_) {
                toPlanner_(store_.tech().isCCR());
            }
        },
        pane);
    planButtons->setObjectName("sitesDetail.planButtons");
    column->addWidget(planButtons);
    if (site.type == ostrakel::SiteType::vizu || site.type == ostrakel::SiteType::cavern) {
        auto* cards = new VizuCardEntryButton(
            store_, site, pt(2113),
            [this] {
                if (toPlanner_) {
                    toPlanner_(store_.tech().isCCR());
                }
            },
            pane);
        cards->setObjectName("sitesDetail.caveCards");
        column->addWidget(cards);
    }
    column->addLayout(actionRow(
        pane, this, [this, site] { editSite(site); },
        [this, site] { openInMaps(site.name, site.latitude, site.longitude); },
        [this, site] { confirmDeleteSite(site); }));
    // Takes up spare height, so the rows stay packed at the top when the area is taller than they
    // are.
    column->addStretch(1);
    return pane;
}

// A found site is not among the own records, so this pane offers adding it in place of the
// favourite, edit and delete controls. Once ownSites_ holds a site with the same id, rebuildDetail
// chooses siteDetail instead.
QWidget* DiveSitesView::foundDetail(const ostrakel::DiveSite& site) {
    QVBoxLayout* column = nullptr;
    auto* pane = paneFrame(nullptr, "sitesDetail.found", column);
    column->addWidget(headline(QString::fromUtf8("◍ ") + q(site.name), pane, "sitesDetail.name"));
    // Wikidata has a source text of its own, and the other sources share the second one.
    column->addWidget(plain(pt(site.source == ostrakel::SiteSource::wikidata ? 785 : 779), pane,
                            "sitesDetail.source"));
    column->addWidget(positionLine(site, origin(), pane));
    column->addWidget(kindLine(site, pane));
    column->addWidget(briefingView(site, pane));
    auto* row = new QHBoxLayout;
    auto* add = new QPushButton(pt(772), pane);
    add->setObjectName("sitesDetail.addFound");
    connect(add, &QPushButton::clicked, this, [this, site] { addFound(site); });
    auto* maps = new QPushButton(pt(667), pane);
    maps->setObjectName("sitesDetail.showInMaps");
    connect(maps, &QPushButton::clicked, this,
            [this, site] { openInMaps(site.name, site.latitude, site.longitude); });
    row->addWidget(add);
    row->addWidget(maps);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    return pane;
}

QWidget* DiveSitesView::centerDetail(const ostrakel::DiveCenter& center) {
    QVBoxLayout* column = nullptr;
    auto* pane = paneFrame(nullptr, "sitesDetail.center", column);
    auto* header = new QHBoxLayout;
    header->addWidget(headline(q(center.name), pane, "sitesDetail.name"), 1);
    auto* star = favoriteStar(pane, center.favorite);
    connect(star, &QToolButton::clicked, this,
            [this, center] { store_.siteState().toggleFavorite(center); });
    header->addWidget(star);
    column->addLayout(header);
    const auto at = origin();
    column->addWidget(plain(q(ostrakel::SiteLabels::text(center.type) + " · " +
                              ostrakel::Geo::format(center.latitude, center.longitude) + " · " +
                              Screen::distanceLabel(center.distanceKm(at.first, at.second))),
                            pane, "sitesDetail.info"));
    if (!center.address.empty()) {
        column->addWidget(plain(q(center.address), pane, "sitesDetail.address"));
    }
    if (!center.phone.empty()) {
        column->addWidget(plain(pt(689) + ": " + q(center.phone), pane, "sitesDetail.phone"));
    }
    // A website becomes a link only if websiteURL yields an address; other text is still shown,
    // but as plain words. The link displays the stored text while pointing to the derived address.
    if (const auto url = center.websiteURL()) {
        column->addWidget(link(q(*url), q(center.website), pane, "sitesDetail.website"));
    } else if (!center.website.empty()) {
        column->addWidget(plain(q(center.website), pane, "sitesDetail.website"));
    }
    if (!center.notes.empty()) {
        auto* notes = plain(q(center.notes), pane, "sitesDetail.notes");
        // Room for four lines and a small margin: with a line spacing of 16 the limit is 68
        // pixels, and longer notes are cut off there.
        notes->setMaximumHeight(4 * notes->fontMetrics().lineSpacing() + 4);
        column->addWidget(notes);
    }
    column->addLayout(actionRow(
        pane, this, [this, center] { editCenter(center); },
        [this, center] { openInMaps(center.name, center.latitude, center.longitude); },
        [this, center] { confirmDeleteCenter(center); }));
    column->addStretch(1);
    return pane;
}

// An unnamed spot uses its dive count as the headline; the count is repeated in the position line
// in both cases.
QWidget* DiveSitesView::spotDetail(const ostrakel::MyDives::Cluster& spot) {
    QVBoxLayout* column = nullptr;
    auto* pane = paneFrame(nullptr, "sitesDetail.spot", column);
    const QString count = q(Screen::divesHere(spot.count()));
    column->addWidget(headline(QString::fromUtf8("⚐ ") + (spot.name.empty() ? count : q(spot.name)),
                               pane, "sitesDetail.name"));
    column->addWidget(plain(count + " · " + q(ostrakel::Geo::format(spot.latitude, spot.longitude)),
                            pane, "sitesDetail.position"));
    auto* save = new QPushButton(pt(1049), pane);
    save->setObjectName("sitesDetail.saveSpot");
    connect(save, &QPushButton::clicked, this, [this, spot] { saveSpot(spot); });
    column->addWidget(save);
    // The spot carries only entry ids, so the records are fetched from the log here. An id without
    // a log entry adds no row.
    std::vector<ostrakel::DiveLogEntry> entries;
    for (const auto& entry : store_.diveLog().logEntries()) {
        if (std::find(spot.entryIDs.begin(), spot.entryIDs.end(), entry.id) !=
            spot.entryIDs.end()) {
            entries.push_back(entry);
        }
    }
    // The reversed comparison puts the newest dive first, and the stable sort keeps dives with
    // equal dates in log order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return b.date < a.date; });
    if (!entries.empty()) {
        column->addWidget(myDivesView(entries, false, pane));
    }
    column->addStretch(1);
    return pane;
}

// Rows keep the order of entries, so a caller that wants the newest first must sort beforehand.
// The rule line explains the search radius: siteDetail asks for it, while spotDetail does not, as
// its dives are picked by id.
QWidget* DiveSitesView::myDivesView(const std::vector<ostrakel::DiveLogEntry>& entries, bool rule,
                                    QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName("sitesDetail.dives");
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(3);
    auto* line = new QFrame(block);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    // The title counts all entries, although at most eight get a row: for 11 dives it says 11,
    // followed by eight rows and the "…" line.
    column->addWidget(headline(QString::fromUtf8("⚑ ") + pt(1047, entries.size()), block,
                               "sitesDetail.dives.title"));
    if (rule) {
        // The radius in the diver's units: 0.3 km, or 0.2 mi.
        column->addWidget(
            plain(pt(diveRadiusText, ostrakel::DistanceText::label(ostrakel::MyDives::radiusKm)),
                  block, "sitesDetail.dives.rule"));
    }
    // Imperial depths are shown without decimals, others with one.
    const bool imperial = ostrakel::Units::system() == ostrakel::UnitSystem::imperial;
    for (std::size_t i = 0; i < entries.size() && i < 8; ++i) {
        const auto& entry = entries[i];
        const std::string depth =
            ostrakel::Units::number(entry.maxDepthM, ostrakel::UnitQuantity::depth,
                                    imperial ? 0 : 1) +
            " " + ostrakel::Units::label(ostrakel::UnitQuantity::depth);
        auto* row = new QPushButton(block);
        row->setObjectName("sitesDetail.dive." + QString::number(i));
        row->setFlat(true);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 1px 4px; }"));
        // Minutes are rounded rather than cut, so 47.6 is shown as 48.
        row->setText(DateForms::date(entry.date) + "   " + q(depth) + " · " +
                     q(fmt::format("{:.0f}", entry.durationMin)) + QString::fromUtf8("′  ›"));
        // The click opens nothing directly. It leaves a pending link to the log entry in the
        // store, and only the id is captured, since entry refers to the caller's list.
        connect(row, &QPushButton::clicked, this, [this, id = entry.id] {
            store_.links().setPendingLink(
                ostrakel::DeepLink{ostrakel::DeepLink::Kind::log, id.lowercaseText()});
        });
        column->addWidget(row);
    }
    // Exactly eight dives fit completely, so the dots appear from the ninth on.
    if (entries.size() > 8) {
        column->addWidget(plain(QString::fromUtf8("…"), block, "sitesDetail.dives.more"));
    }
    return block;
}

// The upper part comes from the site record and is there at once. The lower part follows the
// lookup: a busy bar while loading, the article if there is one, a "nothing" line if the entry is
// empty, and no addition if there is no entry yet.
QWidget* DiveSitesView::briefingView(const ostrakel::DiveSite& site, QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName("sitesDetail.briefing");
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(3);
    auto* line = new QFrame(block);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    column->addWidget(headline(pt(780), block, "sitesDetail.briefing.title"));
    column->addWidget(
        plain(pt(636) + ": " + q(depthText(site)), block, "sitesDetail.briefing.depth"));
    std::vector<std::string> facts{Screen::waterSummary(site),
                                   ostrakel::SiteLabels::text(site.entry),
                                   ostrakel::SiteLabels::text(site.difficulty)};
    if (!site.season.empty()) {
        facts.push_back(ostrakel::I18n::text(643) + " " + site.season);
    }
    facts.push_back(Screen::altitudeText(site));
    column->addWidget(
        plain(pt(782) + ": " + q(Screen::joined(facts)), block, "sitesDetail.briefing.facts"));
    // Tested after filtering, so notes that are filtered down to nothing get no heading. The same
    // result decides about the "nothing" line at the end.
    const std::string notes = Screen::filteredNotes(site.notes);
    if (!notes.empty()) {
        column->addWidget(headline(pt(781) + ":", block, "sitesDetail.briefing.notesTitle"));
        auto* text = plain(q(notes), block, "sitesDetail.briefing.notes");
        text->setMaximumHeight(6 * text->fontMetrics().lineSpacing() + 4);
        column->addWidget(text);
    }
    const auto found = briefing_.find(site.id);
    if (briefingLoading_ == site.id) {
        auto* row = new QHBoxLayout;
        auto* spin = new QProgressBar(block);
        // Equal limits of 0 put the bar into Qt's busy mode, as there is no measurable progress.
        spin->setRange(0, 0);
        spin->setMaximumWidth(40);
        spin->setMaximumHeight(10);
        row->addWidget(spin);
        row->addWidget(
            plain(pt(783) + QString::fromUtf8("…"), block, "sitesDetail.briefing.loading"));
        row->addStretch(1);
        column->addLayout(row);
    } else if (found != briefing_.end() && found->second) {
        const auto& article = *found->second;
        // The distance is stored in metres and the label takes kilometres, so 3000 is passed as 3.
        // An article without a distance gets a heading with the title alone.
        const QString heading =
            article.distanceM ? q(Screen::nearbyLabel(*article.distanceM / 1000, article.title))
                              : pt(808, article.title);
        column->addWidget(headline(heading, block, "sitesDetail.briefing.article"));
        auto* extract = plain(q(article.extract), block, "sitesDetail.briefing.extract");
        // Caps the extract at eight lines so that a long article does not push the rest of the
        // pane far down.
        extract->setMaximumHeight(8 * extract->fontMetrics().lineSpacing() + 4);
        column->addWidget(extract);
        // An article address is offered only over https.
        const QUrl url(q(article.url), QUrl::StrictMode);
        if (url.isValid() && url.scheme() == "https" && !url.host().isEmpty()) {
            column->addWidget(
                link(q(article.url), q(article.url), block, "sitesDetail.briefing.link"));
        }
        // The credit accompanies each article shown, also when the article's own address did not
        // pass the check above.
        column->addWidget(link(q(setup_.services.wikipediaLicenseUrl),
                               QString::fromUtf8("Wikipedia · CC BY-SA 4.0"), block,
                               "sitesDetail.briefing.credit"));
    } else if (found != briefing_.end() && notes.empty()) {
        // Appears only if the lookup ended without an article and no notes are shown above; with
        // notes, the block just ends there.
        column->addWidget(plain(pt(784), block, "sitesDetail.briefing.nothing"));
    }
    return block;
}

} // namespace trevanor
