// The small card that tells whether the atlas knows a scheme and a profile of a place, where
// each comes from, and opens each inside the program or at its web address.
#include "trevanor/atlas/atlas_scheme_profile_view.hpp"

#include "trevanor/atlas/vizu_schematic_store.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace trevanor {

namespace AtlasSchemeProfile {

// The map id takes precedence over the plan id. Record "r1" with catalog map "7" starts at
// "r1/map:7", and without a map its plan "p2" starts at "r1/p2".
std::string atlasStart(const Sheet& sheet, const std::string& recordId) {
    if (sheet.catalogMapId) {
        return recordId + "/map:" + *sheet.catalogMapId;
    }
    return recordId + "/" + sheet.planId;
}

// Decides whether a button is offered. `inApp` says whether the host can open sheets itself; if it
// cannot, even a sheet meant for the program needs an address. An address of only spaces and tabs
// counts as none.
bool opens(const std::optional<Sheet>& sheet, bool inApp) {
    if (!sheet) {
        return false;
    }
    if (inApp && sheet->inApp()) {
        return true;
    }
    return sheet->url && sheet->url->find_first_not_of(" \t") != std::string::npos;
}

} // namespace AtlasSchemeProfile

namespace {

QString schemeRouteText(std::string_view key) {
    return QString::fromStdString(ostrakel::VizuAtlasRoutes::text(key));
}

QLabel* schemeWrapped(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text keeps Qt from guessing at rich text, so a line with angle brackets in it appears
    // as written.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

} // namespace

// Builds the card once from `sp`; it has no way to change its contents later, so a new result
// needs a new card. Either opener may be empty: without `openInApp` sheets open only at their
// address, and without `openUrl` the desktop's own handler is used.
AtlasSchemeProfileView::AtlasSchemeProfileView(ostrakel::VizuAtlasSchemeProfile::SchemeProfile sp,
                                               std::function<void(const Sheet&)> openInApp,
                                               OpenUrl openUrl, QWidget* parent)
    : QFrame(parent), sp_(std::move(sp)), openInApp_(std::move(openInApp)),
      openUrl_(std::move(openUrl)) {
    setObjectName("atlasSchemeProfile");
    if (!openUrl_) {
        openUrl_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* title = new QLabel(schemeRouteText("SP_TITLE"), this);
    title->setObjectName("atlasSchemeProfileTitle");
    title->setAccessibleName(title->text());
    QFont heading = title->font();
    heading.setPointSizeF(heading.pointSizeF() * 0.93);
    heading.setWeight(QFont::DemiBold);
    title->setFont(heading);
    column->addWidget(title);

    if (sp_.noInfo()) {
        auto* none = new SeverityLine(schemeRouteText("SP_NO_INFO"),
                                      ostrakel::WarningSeverity::warning, false, this);
        none->setObjectName("atlasSchemeProfileNoInfo");
        column->addWidget(none);
        // The accessible name is set here as well, because this early return skips the rows and
        // the spoken text put together at the end.
        setAccessibleName(title->text() + ": " + none->text());
        return;
    }

    const std::vector<std::string> lines = sp_.lines();
    const std::optional<Sheet> sheets[] = {sp_.scheme, sp_.profile};
    const char* lineNames[] = {"atlasSchemeLine", "atlasProfileLine"};
    const char* openNames[] = {"atlasSchemeOpen", "atlasProfileOpen"};
    QString spoken = title->text();
    for (std::size_t i = 0; i < 2 && i < lines.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        const QString line = QString::fromStdString(lines[i]);
        auto* text = schemeWrapped(line, this);
        text->setObjectName(lineNames[i]);
        row->addWidget(text, 1, Qt::AlignTop);
        spoken += ". " + line;
        if (AtlasSchemeProfile::opens(sheets[i], static_cast<bool>(openInApp_))) {
            auto* button = new QPushButton(schemeRouteText("SP_OPEN"), this);
            button->setObjectName(openNames[i]);
            button->setMinimumHeight(44);
            button->setAccessibleName(schemeRouteText("SP_OPEN") + ": " + line);
            // The handler gets a copy because `sheets` ends with the constructor. Reading the
            // optional is allowed here, since `opens` is false for a missing sheet.
            const Sheet sheet = *sheets[i];
            connect(button, &QPushButton::clicked, this, [this, sheet] { open(sheet); });
            row->addWidget(button, 0, Qt::AlignTop);
        }
        column->addLayout(row);
    }
    auto* note = schemeWrapped(schemeRouteText("SP_NOTE"), this);
    note->setObjectName("atlasSchemeProfileNote");
    QFont small = note->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    note->setFont(small);
    note->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(note);
    setAccessibleName(spoken);
}

// Prefers the program over the address, in the same order as `AtlasSchemeProfile::opens`, so that
// a button does what it was offered for.
void AtlasSchemeProfileView::open(const Sheet& sheet) {
    if (sheet.inApp() && openInApp_) {
        openInApp_(sheet);
        return;
    }
    if (!sheet.url) {
        return;
    }
    // The stored text as it is: an address with blanks around it is not a valid one.
    const QUrl url(QString::fromStdString(*sheet.url), QUrl::StrictMode);
    // Only web addresses with a host go on to the opener. A `file:` address or a text that strict
    // parsing rejects does nothing, without a message.
    if (url.isValid() && !url.host().isEmpty() &&
        (url.scheme() == "http" || url.scheme() == "https")) {
        openUrl_(url);
    }
}

// Shows the card for one place and works it out in the background. The missing hooks are filled in
// before `refresh`, which calls `loadedCount` at once and hands `compute` to the run. `viewer` has
// no default, and without it the sheets open only at their addresses.
AtlasSchemeProfileFor::AtlasSchemeProfileFor(std::string recordId, std::string placeName,
                                             Options options, QWidget* parent)
    : QWidget(parent), recordId_(std::move(recordId)), placeName_(std::move(placeName)),
      options_(std::move(options)), column_(new QVBoxLayout(this)),
      run_(std::make_unique<OffMainRun>(pool_)) {
    setObjectName("atlasSchemeProfileFor");
    // One thread is enough, and it keeps two computations of this widget from running side by
    // side.
    pool_.setMaxThreadCount(1);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    if (!options_.compute) {
        options_.compute = [](const std::string& id, const std::string& name, std::int64_t loaded) {
            const auto& bundle = ostrakel::VizuAtlas::bundled();
            return ostrakel::VizuAtlasSchemeProfile::of(
                id, name, bundle.plans ? &*bundle.plans : nullptr, loaded);
        };
    }
    if (!options_.loadedCount) {
        options_.loadedCount = [](const std::string& id) {
            return static_cast<std::int64_t>(VizuSchematicStore::forRecord(id).size());
        };
    }
    refresh();
}

// `run_` goes first because it was built on `pool_`. Waiting then lets a computation that has
// already begun finish before the members are destroyed.
AtlasSchemeProfileFor::~AtlasSchemeProfileFor() {
    run_.reset();
    pool_.waitForDone();
}

// Holds what a shown card depends on. A new language or another number of loaded schematics makes
// the key differ and so leads to a new computation.
AtlasSchemeProfileFor::Key AtlasSchemeProfileFor::keyNow() const {
    return Key{recordId_, ostrakel::I18n::language(), options_.loadedCount(recordId_)};
}

bool AtlasSchemeProfileFor::loading() const {
    return run_->pending();
}

// Starts a computation unless the wanted key is already running, or is shown with nothing running.
// A shown key alone is not enough: with an English card shown and a German run under way,
// switching back to English has to start again, or the German result would replace the card. After
// a failure `shownKey_` keeps its old value, so a later call can try again.
void AtlasSchemeProfileFor::refresh() {
    const Key key = keyNow();
    if (runningKey_ == key || (!runningKey_ && shownKey_ == key)) {
        return;
    }
    runningKey_ = key;
    // The work gets copies and not `this`, so it does not touch the widget from another thread.
    // The token is not passed on to `compute`, which therefore runs to its end once begun.
    run_->start(
        std::chrono::milliseconds(0), std::chrono::seconds(30),
        [compute = options_.compute, id = recordId_, name = placeName_, loaded = key.loaded](
            const ostrakel::CancellationToken&) { return compute(id, name, loaded); },
        [this, key](ostrakel::VizuAtlasSchemeProfile::SchemeProfile sp) {
            // The card is filed under the key from the start of the run. If the language changed
            // meanwhile, the next `refresh` sees the difference.
            runningKey_.reset();
            show(sp, key);
        },
        // A failed computation keeps the card that is shown.
        [this](const std::exception_ptr&) { runningKey_.reset(); });
}

void AtlasSchemeProfileFor::show(const ostrakel::VizuAtlasSchemeProfile::SchemeProfile& sp,
                                 const Key& key) {
    sp_ = sp;
    shownKey_ = key;
    // Deleting the old card at once also takes it out of `column_`, so the new one does not line
    // up below it.
    delete view_;
    // Without an atlas viewer a sheet can open only at its address.
    std::function<void(const AtlasSchemeProfileView::Sheet&)> inApp;
    if (options_.viewer) {
        inApp = [this](const AtlasSchemeProfileView::Sheet& sheet) {
            openViewer(AtlasSchemeProfile::atlasStart(sheet, recordId_));
        };
    }
    view_ = new AtlasSchemeProfileView(sp, std::move(inApp), options_.openUrl, this);
    TabChain::placeSoon(view_);
    column_->addWidget(view_);
}

// Opens the host's atlas in a dialog, replacing one that is still open. `viewer_` keeps the start
// even when there is no viewer hook, and is cleared if the content cannot be built.
void AtlasSchemeProfileFor::openViewer(const std::string& start) {
    viewer_ = start;
    if (!options_.viewer) {
        return;
    }
    if (sheet_) {
        sheet_->deleteLater();
    }
    auto* dialog = new QDialog(this);
    // The content may call its close function after this widget is gone, so the function holds a
    // guarded pointer instead of `this`.
    QPointer<AtlasSchemeProfileFor> self(this);
    QWidget* content = options_.viewer(
        start,
        [self] {
            if (self) {
                self->closeViewer();
            }
        },
        dialog);
    // A host that cannot build the atlas now leaves the sheet at its address only.
    if (content == nullptr) {
        delete dialog;
        viewer_.reset();
        return;
    }
    dialog->setObjectName("atlasSchemeProfileViewer");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMinimumSize(640, 640);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        // A replaced dialog may finish after its successor has opened. Comparing it with `sheet_`
        // keeps it from clearing the start of the new one.
        if (sheet_ == dialog) {
            viewer_.reset();
        }
    });
    sheet_ = dialog;
    dialog->open();
}

void AtlasSchemeProfileFor::closeViewer() {
    viewer_.reset();
    if (sheet_) {
        QDialog* dialog = sheet_;
        // Cleared before `close`, so that the `finished` handler no longer recognises the dialog
        // and leaves the state alone. The dialog then deletes itself through `WA_DeleteOnClose`.
        sheet_ = nullptr;
        dialog->close();
    }
}

void AtlasSchemeProfileFor::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
}

void AtlasSchemeProfileFor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Schematics may have been loaded while the widget was hidden. If the key is unchanged, this
    // ends without a computation.
    refresh();
}

} // namespace trevanor
