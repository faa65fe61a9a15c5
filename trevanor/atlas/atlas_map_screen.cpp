// The map sheets of an atlas place: the row on the record screen and the map-sheet screen.
#include "trevanor/atlas/atlas_map_screen.hpp"

#include "trevanor/atlas/atlas_caption.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/platform/url_opener.hpp"

#include "ostrakel/atlas/vizu_atlas_map_repo.hpp"
#include "ostrakel/atlas/vizu_atlas_map_text.hpp"
#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QStyle>
#include <QThreadPool>
#include <QVBoxLayout>

#include <utility>

namespace trevanor {

namespace {

namespace Map = ostrakel::VizuAtlasMap;

// Looks the key up in the map-sheet texts and converts the result for Qt; the arguments reach the
// lookup unchanged, so they must be types it can insert.
template <class... A> QString mapScreenText(std::string_view key, const A&... args) {
    return q(Map::Text::text(key, args...));
}

/// One grouped-form section: a framed column.
QVBoxLayout* section(QWidget* parent, QVBoxLayout* into) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    // Adding the frame to `into` hands it to that layout's widget. Widgets later added to the
    // returned column move under the frame, whatever parent they were constructed with.
    into->addWidget(frame);
    return column;
}

// The text is shown literally, so markup characters in a sheet's title or note stay visible
// characters. `scale` multiplies the label's own point size: with a 12 pt font, 1.25 gives 15 pt.
QLabel* mapLine(const QString& text, QWidget* parent, double scale = 1.0, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    if (bold) {
        font.setWeight(QFont::DemiBold);
    }
    label->setFont(font);
    return label;
}

QLabel* redCaption(const QString& text, QWidget* parent) {
    auto* label = new AtlasCaption(text, parent);
    label->setForegroundRole(QPalette::WindowText);
    // The style sheet sets the red, since it takes precedence over the palette role.
    label->setStyleSheet(QStringLiteral("color: #d70015;"));
    return label;
}

/// A button whose face is a layout of wrapping lines takes the height they need at its width.
void fitToLines(QPushButton* button) {
    // A push button is vertically Fixed by default, which would hold the row at its size hint and
    // cut off wrapped lines. Preferred lets the layout give it more height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    button->setSizePolicy(policy);
}

// Puts the kind, in the current language, and the authors line into one text. The list leaves the
// publisher out; the page of a chosen sheet includes it.
std::string kindLine(const Map::Sheet& sheet, bool withPublisher) {
    return Map::Text::text("KIND_LINE", Map::kindText(sheet.kind, ostrakel::I18n::language()),
                           AtlasMapScreen::authorsLine(sheet, withPublisher));
}

/// An address offered as a web link: "http://" or "https://" and a host that parses.
std::optional<QUrl> webLink(const std::optional<std::string>& address) {
    if (!address || !(address->starts_with("http://") || address->starts_with("https://"))) {
        return std::nullopt;
    }
    // Strict mode leaves a malformed address invalid; the default tolerant mode would try to
    // repair it and offer a link that differs from the catalogue's text.
    const QUrl url(q(*address), QUrl::StrictMode);
    // Catalogue addresses leave the application only over https (http only to this machine).
    if (!url.isValid() || url.host().isEmpty() || !isSafeExternalAddress(url)) {
        return std::nullopt;
    }
    return url;
}

} // namespace

// Joins the parts that are there in a fixed order. Author "A", year "1998" and publisher "P" give
// "A, 1998, P", or "A, 1998" without the publisher; a sheet with only a year gives "1998", with no
// stray comma.
std::string AtlasMapScreen::authorsLine(const Map::Sheet& sheet, bool withPublisher) {
    std::string out;
    for (const auto* part :
         {&sheet.author, &sheet.year, withPublisher ? &sheet.publisher : nullptr}) {
        // Two kinds of absence meet here: a null pointer is the publisher the caller left out, an
        // empty optional is a part the sheet lacks.
        if (part == nullptr || !*part) {
            continue;
        }
        if (!out.empty()) {
            out += ", ";
        }
        out += **part;
    }
    return out.empty() ? "-" : out;
}

// model_ is built from setup_, not from the parameter, which has been moved from by then. This
// relies on setup_ being declared before model_ in the class.
AtlasMapScreen::AtlasMapScreen(Setup setup, QWidget* parent)
    : QWidget(parent), setup_(std::move(setup)), model_(setup_.host.repo),
      outer_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("atlasMapScreen"));
    // Filling the default in once lets the source button call openUrl without testing it.
    if (!setup_.openUrl) {
        setup_.openUrl = [](const QUrl& url) { openExternal(url); };
    }
    outer_->setContentsMargins(0, 0, 0, 0);
    auto* title = mapLine(mapScreenText("TITLE"), this, 1.25, true);
    title->setContentsMargins(4, 4, 4, 0);
    title->setObjectName(QStringLiteral("atlasMapTitle"));
    // The title sits outside content_, so it survives each rebuild, which replaces only what is
    // below it.
    outer_->addWidget(title);
    rebuild();
}

// The base class deletes child widgets only after the members are gone, so a page view left to it
// would outlive model_. It is therefore deleted here, while the model still exists.
AtlasMapScreen::~AtlasMapScreen() {
    delete pageView_; // it works on the model
    // A download nobody waits for any more stops.
    model_.choose(std::nullopt);
}

void AtlasMapScreen::rebuild() {
    // Never the caller (it only reports through `onChange`), and it must not outlive the model.
    delete pageView_;
    if (content_) {
        // Out of the tree at once, deleted later: the pressed button may be among it.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    // Both pointed into the tree just taken down. buildSheet sets them again where they apply;
    // buildList leaves them null, which showFailure and pageView() rely on.
    failure_ = nullptr;
    pageView_ = nullptr;
    auto* scroll = new QScrollArea(this);
    // The inner widget follows the viewport's width, so long lines wrap instead of scrolling
    // sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget(scroll);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(10);
    // The model alone decides which page appears. Callers therefore change the model first and
    // rebuild afterwards; the other order would draw the old state.
    if (const auto& chosen = model_.chosen()) {
        buildSheet(column, *chosen);
    } else {
        buildList(column);
    }
    // The stretch takes the spare height, keeping the sections together at the top.
    column->addStretch(1);
    scroll->setWidget(inner);
    content_ = scroll;
    outer_->addWidget(scroll, 1);
}

void AtlasMapScreen::buildList(QVBoxLayout* column) {
    QWidget* parent = column->parentWidget();
    auto* head = section(parent, column);
    head->addWidget(mapLine(mapScreenText("SHEETS"), parent, 1.0, true));
    auto* name = mapLine(q(setup_.record.name), parent, 0.95);
    name->setObjectName(QStringLiteral("atlasMapRecord"));
    head->addWidget(name);

    auto* rows = section(parent, column);
    rows->setSpacing(2);
    const std::string lang = ostrakel::I18n::language();
    const ostrakel::VizuAtlasText atlasText = ostrakel::VizuAtlas::bundled().text(lang);
    for (const auto& sheet : setup_.sheets) {
        auto* row = new QPushButton(parent);
        row->setObjectName(q("atlasMapSheet-" + sheet.planId));
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; }"
                                          "QPushButton:hover { background: palette(midlight); }"));
        auto* lines = new QVBoxLayout(row);
        lines->setContentsMargins(6, 5, 6, 5);
        lines->setSpacing(2);
        lines->addWidget(mapLine(q(sheet.title), row, 1.0, true));
        lines->addWidget(new AtlasCaption(q(kindLine(sheet, false)), row));
        // Sheets without a coverage text get two lines instead of three.
        if (const auto covers = Map::coversText(sheet.covers, lang)) {
            lines->addWidget(
                new AtlasCaption(q(atlasText.pick("PLAN_COVERS") + ": " + *covers), row));
        }
        // A label would otherwise take the mouse press meant for the button beneath it. The loop
        // must follow the last added line, because it reaches only labels that already exist.
        for (auto* label : row->findChildren<QLabel*>()) {
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        fitToLines(row);
        // The handler holds its own copy of the sheet, so it depends on neither the loop variable
        // nor the row, which choose() takes out of the tree.
        connect(row, &QPushButton::clicked, this, [this, sheet] { choose(sheet); });
        rows->addWidget(row);
    }
}

// Builds two sections: the description, then the loading part, which follows the model's state. A
// ready model shows its pages and no buttons; otherwise the buttons appear, below a progress row
// while a load runs.
void AtlasMapScreen::buildSheet(QVBoxLayout* column, const Map::Sheet& sheet) {
    QWidget* parent = column->parentWidget();
    auto* about = section(parent, column);
    auto* back = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack),
                                 q(ostrakel::VizuPhotoPlan::Text::text("BACK")), parent);
    back->setObjectName(QStringLiteral("atlasMapBack"));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, [this] { choose(std::nullopt); });
    about->addWidget(back, 0, Qt::AlignLeading);
    auto* title = mapLine(q(sheet.title), parent, 1.1, true);
    title->setObjectName(QStringLiteral("atlasMapSheetTitle"));
    about->addWidget(title);
    about->addWidget(new AtlasCaption(q(kindLine(sheet, true)), parent));
    // The landing page is preferred, and the file address stands in when there is none. With
    // neither, the source line is left out.
    if (const auto& source = sheet.landingUrl ? sheet.landingUrl : sheet.fetchUrl) {
        auto* label = new AtlasCaption(mapScreenText("SOURCE", *source), parent);
        label->setObjectName(QStringLiteral("atlasMapSource"));
        label->setForegroundRole(QPalette::WindowText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        about->addWidget(label);
    }
    if (sheet.privateCopy()) {
        auto* rights = new AtlasCaption(mapScreenText("RIGHTS_LINK"), parent);
        rights->setObjectName(QStringLiteral("atlasMapRights"));
        about->addWidget(rights);
    }
    if (sheet.note) {
        auto* note = new AtlasCaption(mapScreenText("NOTE", *sheet.note), parent);
        note->setForegroundRole(QPalette::WindowText);
        about->addWidget(note);
    }
    for (std::size_t i = 0; i < sheet.warnings.size(); ++i) {
        // Each warning is a text key, not finished text. The index keeps object names distinct:
        // two warnings become "atlasMapWarning-0" and "atlasMapWarning-1".
        auto* warning = redCaption(mapScreenText(sheet.warnings[i]), parent);
        warning->setObjectName(q("atlasMapWarning-" + std::to_string(i)));
        about->addWidget(warning);
    }
    if (sheet.scaleText) {
        auto* scale = new AtlasCaption(mapScreenText("SCALE_PRINTED", *sheet.scaleText), parent);
        scale->setForegroundRole(QPalette::WindowText);
        about->addWidget(scale);
    }

    auto* loadColumn = section(parent, column);
    failure_ = mapLine(QString(), parent);
    failure_->setObjectName(QStringLiteral("atlasMapError"));
    failure_->setStyleSheet(QStringLiteral("color: #d70015;"));
    loadColumn->addWidget(failure_);
    // Run right after the label is created, so that an empty error line is hidden instead of
    // taking up space.
    showFailure();
    if (model_.busy()) {
        auto* row = new QHBoxLayout;
        auto* progress = new QProgressBar(parent);
        progress->setObjectName(QStringLiteral("atlasMapLoading"));
        // An empty range makes the bar show activity without a percentage.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setMaximumWidth(160);
        row->addWidget(progress);
        row->addWidget(mapLine(mapScreenText("LOADING"), parent), 1);
        loadColumn->addLayout(row);
    }
    if (model_.ready()) {
        // A wizard given for this screen takes precedence over the host's.
        pageView_ = new VizuAtlasMapPageView(model_, sheet,
                                             setup_.wizard ? setup_.wizard : setup_.host.wizard,
                                             setup_.closeAtlas, parent);
        // Only the error line is refreshed. A full rebuild here would delete the page view while
        // it is still running this callback.
        pageView_->onChange = [this] { showFailure(); };
        loadColumn->addWidget(pageView_);
        return;
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // A sheet with neither a download address nor a bundled file has nothing to load, leaving the
    // source page and the file picker.
    if (sheet.fetchUrl || sheet.bundledFile) {
        auto* load = new QPushButton(
            model_.failure() ? mapScreenText("RETRY") : mapScreenText("LOAD"), parent);
        load->setObjectName(QStringLiteral("atlasMapLoad"));
        load->setDefault(true);
        // A running load blocks a second one, while the pick button stays usable because a picked
        // file replaces the load.
        load->setEnabled(!model_.busy());
        connect(load, &QPushButton::clicked, this, &AtlasMapScreen::load);
        buttons->addWidget(load);
    }
    // Only the landing page is offered for opening, even when the source line above shows the file
    // address.
    if (const auto url = webLink(sheet.landingUrl)) {
        auto* open = new QPushButton(mapScreenText("OPEN_SOURCE"), parent);
        open->setObjectName(QStringLiteral("atlasMapOpenSource"));
        connect(open, &QPushButton::clicked, this, [this, link = *url] { setup_.openUrl(link); });
        buttons->addWidget(open);
    }
    auto* pick = new QPushButton(mapScreenText("PICK_FILE"), parent);
    pick->setObjectName(QStringLiteral("atlasMapPick"));
    connect(pick, &QPushButton::clicked, this, &AtlasMapScreen::pickFile);
    buttons->addWidget(pick);
    buttons->addStretch(1);
    loadColumn->addLayout(buttons);
}

void AtlasMapScreen::showFailure() {
    // The list page has no error line, so there is nothing to update.
    if (!failure_) {
        return;
    }
    const auto& failure = model_.failure();
    failure_->setText(failure ? q(*failure) : QString());
    failure_->setVisible(failure.has_value());
}

void AtlasMapScreen::choose(std::optional<Map::Sheet> sheet) {
    // The model changes before the rebuild that displays it, and any load starts only after that,
    // so its progress is drawn over the new page.
    model_.choose(sheet);
    // A check still running for the previous sheet is dropped on arrival without clearing this
    // flag, so it has to be cleared here.
    checking_ = false;
    rebuild();
    if (!sheet) {
        return;
    }
    // A bundled file wins over a download address and loads at once. A downloadable sheet loads by
    // itself only on a cache hit; otherwise it waits for the button.
    if (sheet->bundledFile) {
        startLoad(false);
    } else if (sheet->fetchUrl) {
        checkCache(*sheet->fetchUrl);
    }
}

void AtlasMapScreen::load() {
    // The same test picks the button's label in buildSheet, so "RETRY" and the forced load go
    // together.
    startLoad(model_.failure().has_value());
}

void AtlasMapScreen::checkCache(const std::string& fetchUrl) {
    // Reading and hashing a cached file of up to 40 MB stays off the main thread.
    checking_ = true;
    // Taken on the main thread before the work starts, this number identifies the request. If it
    // was 7 and the model has reached 8 when the answer arrives, the answer is dropped.
    const std::uint64_t generation = model_.generation();
    QPointer<AtlasMapScreen> self(this);
    // The worker gets its own copies of the repository handle and the address, so it never reads
    // the screen, which may be deleted meanwhile.
    workPool().start([self, generation, repo = setup_.host.repo, fetchUrl] {
        const bool hit = repo->cached(fetchUrl).has_value();
        // The result is posted to the application object, not the screen, since the screen may be
        // gone. `self` is tested only on the main thread, where widgets are destroyed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, hit] {
                if (!self || self->model_.generation() != generation) {
                    return;
                }
                self->checking_ = false;
                if (hit) {
                    self->startLoad(false);
                }
            },
            Qt::QueuedConnection);
    });
}

void AtlasMapScreen::startLoad(bool force) {
    // When the model starts no load, nothing is touched, including the checking flag.
    auto load = model_.beginLoad(force);
    if (!load) {
        return;
    }
    checking_ = false;
    // Drawn after beginLoad, so the page shows the state that call left behind.
    rebuild();
    QPointer<AtlasMapScreen> self(this);
    workPool().start([self, load = std::move(*load)] {
        ostrakel::VizuAtlasMapLoaded result;
        try {
            result = load.run();
        } catch (const ostrakel::CancellationError&) {
            return; // a newer action took over
        } catch (...) {
            // No exception may leave the pool thread, so any failure other than a cancellation
            // becomes an ordinary failed result that the page can show with a retry.
            result = ostrakel::VizuAtlasMapFailed{Map::Reason::offline, std::nullopt};
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, token = load.token, result = std::move(result)] {
                // Checked before the result is handed over, so a late download cannot replace a
                // sheet or file chosen since.
                if (!self || self->model_.generation() != token) {
                    return;
                }
                self->model_.finishLoad(token, result);
                self->rebuild();
            },
            Qt::QueuedConnection);
    });
}

void AtlasMapScreen::pickFile() {
    if (!setup_.dialogs.chooseMap) {
        return;
    }
    const auto choice = setup_.dialogs.chooseMap(this);
    // Cancelling leaves everything as it was, including a load in progress.
    if (choice.cancelled) {
        return;
    }
    checking_ = false;
    // A choice that was not cancelled but carries no file is shown as a "not found" failure.
    model_.pick(choice.file ? setup_.host.repo->fromFile(*choice.file)
                            : ostrakel::VizuAtlasMapFailed{Map::Reason::notFound, std::nullopt});
    rebuild();
}

AtlasMapLink::AtlasMapLink(ostrakel::VizuAtlasRecord record, VizuAtlasMapHost host,
                           std::vector<Map::Sheet> sheets, QWidget* parent)
    : QPushButton(parent), record_(std::move(record)), host_(std::move(host)),
      sheets_(std::move(sheets)) {
    setObjectName(QStringLiteral("atlasMapOpen"));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; }"
                                 "QPushButton:hover { background: palette(midlight); }"));
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(6, 5, 6, 5);
    lines->setSpacing(2);
    lines->addWidget(mapLine(mapScreenText("USE"), this, 1.0, true));
    lines->addWidget(new AtlasCaption(mapScreenText("SHEETS"), this));
    // As in the sheet rows, clicks must pass through the labels to the button, so this follows the
    // last added line.
    for (auto* label : findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    fitToLines(this);
    connect(this, &QPushButton::clicked, this, &AtlasMapLink::open);
}

QWidget* AtlasMapLink::make(const ostrakel::VizuAtlasRecord& record, const VizuAtlasMapHost& host,
                            QWidget* parent) {
    // An atlas without a plans layer is passed on as a null pointer.
    const auto& plans = ostrakel::VizuAtlas::bundled().plans;
    return makeFrom(plans ? &*plans : nullptr, record, host, parent);
}

QWidget* AtlasMapLink::makeFrom(const ostrakel::VizuAtlasPlans* plans,
                                const ostrakel::VizuAtlasRecord& record,
                                const VizuAtlasMapHost& host, QWidget* parent) {
    // The screen this row opens needs a repository, so without one no row is made. A null result
    // means there is nothing to add to the layout.
    if (!host.repo) {
        return nullptr;
    }
    auto sheets = Map::sheets(plans, record.id);
    if (sheets.empty()) {
        return nullptr;
    }
    return new AtlasMapLink(record, host, std::move(sheets), parent);
}

void AtlasMapLink::open() {
    VizuAtlasSheet* sheet = nullptr;
    // Climbs from the parent and stops at the nearest enclosing atlas sheet.
    for (QWidget* up = parentWidget(); up && !sheet; up = up->parentWidget()) {
        sheet = qobject_cast<VizuAtlasSheet*>(up);
    }
    if (!sheet) {
        return;
    }
    // No wizard or openUrl is given, so the screen falls back to the host's wizard and the
    // external opener. Each call builds a new screen with copies of the row's data.
    auto* screen = new AtlasMapScreen({.record = record_,
                                       .sheets = sheets_,
                                       .host = host_,
                                       .dialogs = sheet->fileDialogs(),
                                       .closeAtlas = sheet->values().close});
    screen_ = screen;
    sheet->pushPage(screen);
}

} // namespace trevanor
