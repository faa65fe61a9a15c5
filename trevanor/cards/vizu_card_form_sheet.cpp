// The sheet in which a diver writes a community cave card and sends it for review.
#include "trevanor/cards/vizu_card_form_sheet.hpp"

#include "trevanor/cards/vizu_card_browser.hpp"
#include "trevanor/cards/vizu_card_optional_number.hpp"
#include "trevanor/cards/vizu_card_parts.hpp"
#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cards.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/cave/nav/vizu_rule_presets.hpp"
#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/community/vizu_card_check.hpp"
#include "ostrakel/community/vizu_card_lines.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

namespace Text = ostrakel::VizuCardText;
using Rebuild::q;
using VizuCardParts::t;
constexpr ostrakel::TextId closeText{420};
constexpr ostrakel::TextId cancelText{579};
constexpr ostrakel::TextId siteNameText{632};
constexpr ostrakel::TextId latitudeText{633};
constexpr ostrakel::TextId longitudeText{634};

// The table holds pairs of a case and its key. Combo boxes are filled in its order and turn a row
// number back into a case through the same table, so both sides have to read it unsorted and
// unfiltered.
template <class E> const auto& cases() {
    return ostrakel::RawEnum<E>::cases;
}

QLineEdit* lineField(const QString& placeholder, const std::string& value, QWidget* parent,
                     const char* name, std::function<void(std::string)> set) {
    auto* field = new QLineEdit(q(value), parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    // textEdited reports only what the user types, not setText(), so filling the field from code
    // never calls `set`. With the field as context, the connection and the captured `set` go when
    // the field does.
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [set = std::move(set)](const QString& text) { set(text.toStdString()); });
    return field;
}

// A text that grows downwards between `minLines` and `maxLines` lines.
QPlainTextEdit* longField(const QString& placeholder, const std::string& value, int minLines,
                          int maxLines, QWidget* parent, const char* name,
                          std::function<void(std::string)> set) {
    auto* field = new QPlainTextEdit(q(value), parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setTabChangesFocus(true);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Grows with the wrapped text: as many lines as it holds, within the bounds.
    const auto fit = [field, minLines, maxLines] {
        // The layout of a plain text document gives its height in lines, not pixels, and counts
        // wrapped lines too. The number can therefore be clamped as it is: with bounds of 1 and 6,
        // an empty text gets 1 line, and 9 wrapped lines get 6 and scroll.
        const int lines =
            std::clamp(static_cast<int>(field->document()->size().height()), minLines, maxLines);
        const QMargins margins = field->contentsMargins();
        // Adds the document's margin above and below, the widget's own margins and 2 pixels to the
        // height of the lines. With a line spacing of 16, 3 lines, a document margin of 4 and
        // widget margins of 1, that is 48 + 8 + 2 + 2 = 60.
        field->setFixedHeight(field->fontMetrics().lineSpacing() * lines +
                              static_cast<int>(2 * field->document()->documentMargin()) +
                              margins.top() + margins.bottom() + 2);
    };
    // The initial text was laid out before anything was connected, so the first height has to be
    // set by hand. After that the layout's size signal covers typing as well as a new line wrap
    // when the width changes.
    fit();
    QObject::connect(field->document()->documentLayout(),
                     &QAbstractTextDocumentLayout::documentSizeChanged, field, fit);
    // textChanged, unlike the textEdited used for single lines, also fires when code changes the
    // text. The initial value does not reach `set` only because the constructor put it in before
    // this connection existed.
    QObject::connect(field, &QPlainTextEdit::textChanged, field,
                     [field, set = std::move(set)] { set(field->toPlainText().toStdString()); });
    return field;
}

QHBoxLayout* labelled(const QString& label, QWidget* field, QWidget* parent) {
    // The row has no parent yet; it belongs to a layout only once the caller adds it to one, which
    // also takes over its widgets' geometry. The minimum label width lines the fields up below
    // each other, and the top alignment keeps the label at the first line of a text that grows.
    auto* row = new QHBoxLayout;
    auto* text = new QLabel(label, parent);
    text->setMinimumWidth(150);
    row->addWidget(text, 0, Qt::AlignTop);
    row->addWidget(field, 1);
    return row;
}

NumField* numField(const QString& label, double value, double step, double lower, double upper,
                   int digits, int width, std::optional<ostrakel::UnitQuantity> quantity,
                   QWidget* parent, const QString& stem, std::function<void(double)> set) {
    auto* field = new NumField(NumField::Options{.label = label,
                                                 .format = {.step = step,
                                                            .lower = lower,
                                                            .upper = upper,
                                                            .unit = {},
                                                            .digits = digits,
                                                            .quantity = quantity},
                                                 .width = width},
                               value, parent);
    field->setStem(stem);
    // The handler gets the edited value and writes it straight into the card. Callers pass a
    // quantity for depths, distances and lengths, and none for the coordinates.
    QObject::connect(field, &NumField::valueEdited, field, std::move(set));
    return field;
}

// Between the rows of a list, so that one point or source reads as one.
QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

/// A choice of every case of `E`, showing `current`; `chosen` gets the case picked.
template <class E, class Name, class Chosen>
QComboBox* enumChoice(QWidget* parent, const char* name, E current, Name label, QObject* context,
                      Chosen chosen) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const auto& [value, key] : cases<E>()) {
        box->addItem(q(label(value)));
        if (value == current) {
            // The case just added is the last row, hence count() - 1. Selecting it here, before
            // the connection below, only shows the current value.
            box->setCurrentIndex(box->count() - 1);
        }
    }
    // activated fires for a choice the user makes, not for setCurrentIndex(), so only a real pick
    // reaches `chosen`. Picking the row already shown fires it as well, and `chosen` then gets the
    // same case again.
    QObject::connect(box, &QComboBox::activated, context, [chosen](int index) {
        const auto& all = cases<E>();
        if (index >= 0 && static_cast<std::size_t>(index) < all.size()) {
            chosen(all[static_cast<std::size_t>(index)].first);
        }
    });
    return box;
}

// Rows stand for positions: a row whose position has gone reads and writes nothing.
template <class T> auto listItem(std::vector<T>& list, std::size_t at) {
    // The accessor keeps the list by reference and the position by value, so the list must outlive
    // the row's widgets. A pointer to the element would not do, because adding may move the
    // elements and removing shifts them. After a list of 3 shrinks to 2, an accessor for position
    // 2 finds 2 < 2 false and skips the edit.
    return [&list, at](auto apply) {
        if (at < list.size()) {
            apply(list[at]);
        }
    };
}

/// The frame of the row at `at` of a list, named `stem` + "." + `at`; its lines go in `lines`.
QFrame* listRow(QWidget* page, const std::string& stem, std::size_t at, QVBoxLayout*& lines) {
    // The frame is returned empty and not yet in a column: the caller fills `lines`, then hands
    // the frame to placeListRow(). Only the position tells the rows' names apart; the fields
    // inside carry the same object names in each row.
    auto* row = new QFrame(page);
    row->setObjectName(q(stem + "." + std::to_string(at)));
    lines = new QVBoxLayout(row);
    lines->setContentsMargins(0, 2, 0, 2);
    lines->setSpacing(6);
    return row;
}

/// Puts the row in its column, below a divider unless it is the first.
void placeListRow(QVBoxLayout* column, QWidget* page, QFrame* row, std::size_t at) {
    if (at > 0) {
        column->addWidget(divider(page));
    }
    column->addWidget(row);
}

/// The red button that takes the row's position out of the list and rebuilds the rows.
template <class T>
QPushButton* listRemove(QWidget* row, const char* name, std::vector<T>& list, std::size_t at,
                        QObject* context, std::function<void()> rebuild) {
    auto* remove = new QPushButton(t(Text::formRemove), row);
    remove->setObjectName(name);
    // In a dialog an auto-default button takes over the default role while it has focus. Switching
    // that off leaves Return to the send button.
    remove->setAutoDefault(false);
    remove->setStyleSheet("QPushButton { color: #d02b2b; }");
    // The rebuild runs inside this button's own click and clears the column the button sits in, so
    // the clearing has to let the button live until the handler has returned.
    QObject::connect(remove, &QPushButton::clicked, context, [&list, at, rebuild] {
        if (at < list.size()) {
            // Erasing moves each later element down by one: without position 1 of 4, the former 2
            // becomes 1 and the former 3 becomes 2. The remaining rows still hold the old
            // positions, so the rebuild must follow at once, before another edit can reach the
            // wrong element.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
            rebuild();
        }
    });
    return remove;
}

/// Ends the list's column with the button that adds `make()` while the list holds fewer than
/// `most`, then rebuilds the rows.
template <class T, class Make>
QPushButton* listAdd(QVBoxLayout* column, QWidget* page, const QString& label, const char* name,
                     std::vector<T>& list, std::size_t most, QObject* context, Make make,
                     std::function<void()> rebuild) {
    auto* add = new QPushButton(QString::fromUtf8("+ ") + label, page);
    add->setObjectName(name);
    add->setAutoDefault(false);
    // The state is worked out once, when the button is made. It stays right because adding and
    // removing both rebuild the rows, and this button with them.
    add->setEnabled(list.size() < most);
    QObject::connect(add, &QPushButton::clicked, context, [&list, most, make, rebuild] {
        if (list.size() < most) {
            // make() runs at the click and finishes before the list grows, so it may read the same
            // list, as nextPoint() does with the card's points. The new element goes to the end,
            // and the rebuild gives it a row.
            list.push_back(make());
            rebuild();
        }
    });
    column->addWidget(add, 0, Qt::AlignLeft);
    return add;
}

} // namespace

// Suggests the point that follows the ones already entered: 100 m beyond the farthest one, at the
// depth of the last one in the list. The two need not be the same point. With points at 150 m
// distance and 12 m depth, then 90 m and 8 m, the suggestion is 250 m and 8 m. Without points it
// is 100 m at the entry depth, or at 0 if the card has none.
ostrakel::VizuCardPoint VizuCardFormSheet::nextPoint(const ostrakel::VizuCard& card) {
    ostrakel::VizuCardPoint point;
    point.kind = ostrakel::VizuCardPointKind::other;
    // The points are not assumed to be in order of distance, so the largest is searched for rather
    // than read from the last one.
    double farthest = 0;
    for (const auto& p : card.points) {
        farthest = std::max(farthest, p.distanceM);
    }
    point.distanceM = card.points.empty() ? 100 : farthest + 100;
    point.depthM = card.points.empty() ? card.entryDepthM.value_or(0) : card.points.back().depthM;
    return point;
}

// The sheet edits its own copy, card_, and leaves request_ as it was opened, so that send() can
// compare with the original. The copy is taken from the member because the parameter has been
// moved from by then, which requires request_ to be declared before card_. Whether
// request_.original is set decides between an edit and a new card, here for the title and in
// send() for the request.
VizuCardFormSheet::VizuCardFormSheet(Store& store, VizuCardFormRequest request, QWidget* parent)
    : QDialog(parent), store_(store), request_(std::move(request)), card_(request_.card) {
    setObjectName("vizuCard.form");
    setMinimumSize(680, 640);
    resize(740, 820);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title keeps the site name the form was opened with.
    auto* title = new QLabel(
        request_.original ? t(Text::proposeEdit)
                          : q(ostrakel::I18n::text(Text::newCardFor, request_.card.site.name)),
        this);
    title->setObjectName("vizuCard.form.title");
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setContentsMargins(12, 12, 12, 12);
    column->addWidget(title);
    auto* top = new QFrame(this);
    top->setFrameShape(QFrame::HLine);
    column->addWidget(top);

    auto* scroll = new QScrollArea(this);
    // The page takes the width of the viewport, so long texts wrap instead of scrolling sideways,
    // and only the height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    // The layout is installed on the page, and this is how the builders find the page again:
    // form_->parentWidget() gives the parent for the widgets they create.
    form_ = new QVBoxLayout(page);
    form_->setContentsMargins(16, 12, 16, 16);
    form_->setSpacing(6);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    auto* bottom = new QFrame(this);
    bottom->setFrameShape(QFrame::HLine);
    column->addWidget(bottom);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(12, 12, 12, 12);
    busyRow_ = new QWidget(this);
    auto* busy = new QHBoxLayout(busyRow_);
    busy->setContentsMargins(0, 0, 0, 0);
    busy->addWidget(VizuCardParts::busyBar(busyRow_, "vizuCard.form.busy"));
    busy->addWidget(VizuCardParts::secondary(t(Text::sending), busyRow_));
    actions->addWidget(busyRow_);
    actions->addStretch(1);
    auto* cancel = new QPushButton(t(cancelText), this);
    cancel->setObjectName("vizuCard.form.cancel");
    cancel->setAutoDefault(false);
    // Cancel goes through the overridden reject(), as Escape and the window's close button do in a
    // QDialog, so each of them meets the same question about unsaved input.
    connect(cancel, &QPushButton::clicked, this, &VizuCardFormSheet::reject);
    actions->addWidget(cancel);
    sendButton_ = new QPushButton(t(Text::formSend), this);
    sendButton_->setObjectName("vizuCard.form.send");
    sendButton_->setDefault(true);
    connect(sendButton_, &QPushButton::clicked, this, &VizuCardFormSheet::send);
    actions->addWidget(sendButton_);
    column->addLayout(actions);

    // The fields come first because rebuild() creates the error line that showState() fills. The
    // guard comes last and keeps a copy of the card as opened; reject() uses the guard without a
    // check, so it must exist before the sheet can be closed.
    rebuild();
    showState();
    // Once sent the card is the server's: the thank-you closes the sheet without asking.
    guard_ = new DiscardGuard(
        this, [this, opened = card_] { return !sent_ && (card_ != opened || !comment_.empty()); });
}

// Closes the sheet only if the guard does not hold it back. What counts as input worth asking
// about is a changed card or a comment; the anonymous and consent boxes alone do not. accept(),
// used after a successful send, does not pass through here.
void VizuCardFormSheet::reject() {
    if (!guard_->holds()) {
        QDialog::reject();
    }
}

// Fills the form from card_, once per sheet: it only appends to form_ and clears nothing, so a
// second call would add every section again. rebuildRows() is the part made for repeating. The
// fields write each edit into card_ or the matching member as it happens, so send() has nothing to
// collect from the widgets.
void VizuCardFormSheet::rebuild() {
    QWidget* page = form_->parentWidget();
    form_->addWidget(
        new SeverityLine(t(Text::disclaimer), ostrakel::WarningSeverity::info, false, page));

    auto* name = VizuCardParts::section(page, form_, {}, "vizuCard.form.nameSection");
    name->addLayout(labelled(t(Text::formName),
                             lineField(t(Text::formName), card_.name, page, "vizuCard.form.name",
                                       [this](std::string v) { card_.name = std::move(v); }),
                             page));

    auto* site = VizuCardParts::section(page, form_, t(Text::formSite), "vizuCard.form.site");
    site->addLayout(
        labelled(t(siteNameText),
                 lineField(t(siteNameText), card_.site.name, page, "vizuCard.form.siteName",
                           [this](std::string v) { card_.site.name = std::move(v); }),
                 page));
    auto* place = new QHBoxLayout;
    place->addWidget(numField(t(latitudeText), card_.site.latitude, 0.001, -90, 90, 5, 110,
                              std::nullopt, page, "vizuCard.form.latitude",
                              [this](double v) { card_.site.latitude = v; }));
    place->addWidget(numField(t(longitudeText), card_.site.longitude, 0.001, -180, 180, 5, 110,
                              std::nullopt, page, "vizuCard.form.longitude",
                              [this](double v) { card_.site.longitude = v; }));
    place->addStretch(1);
    site->addLayout(place);

    auto* facts = VizuCardParts::section(page, form_, {}, "vizuCard.form.facts");
    auto* entry =
        enumChoice(page, "vizuCard.form.entryType", card_.entryType, ostrakel::VizuCards::entryName,
                   this, [this](ostrakel::VizuEntryType type) { card_.entryType = type; });
    facts->addLayout(labelled(t(Text::formEntryType), entry, page));
    auto* water = new QComboBox(page);
    water->setObjectName("vizuCard.form.water");
    // The order here has to match both the rows of the box and the text ids, which are counted up
    // from waterFresh: row 0 is fresh, row 1 salt, row 2 halocline. A reordered array would store
    // another water than the one shown.
    const ostrakel::VizuWater waters[] = {ostrakel::VizuWater::fresh, ostrakel::VizuWater::salt,
                                          ostrakel::VizuWater::halocline};
    for (std::size_t i = 0; i < 3; ++i) {
        water->addItem(t(Text::waterFresh.value + static_cast<int>(i)));
        if (waters[i] == card_.water) {
            water->setCurrentIndex(static_cast<int>(i));
        }
    }
    facts->addLayout(labelled(t(Text::formWater), water, page));
    auto* halocline = new VizuCardOptionalNumber(
        t(Text::formHalocline), card_.haloclineDepthM, ostrakel::UnitQuantity::depth,
        [this](std::optional<double> v) { card_.haloclineDepthM = v; }, page);
    halocline->setObjectName("vizuCard.form.halocline");
    halocline->setVisible(card_.water == ostrakel::VizuWater::halocline);
    haloclineRow_ = halocline;
    facts->addWidget(halocline);
    // The array is local to rebuild(), so the handler takes a copy of it and can still turn a row
    // into a water after rebuild() has returned.
    connect(water, &QComboBox::activated, this, [this, halocline, waters](int index) {
        if (index < 0 || index > 2) {
            return;
        }
        card_.water = waters[index];
        // A depth belongs to the card only while the water has a halocline. Leaving that choice
        // clears both the card and the field, so a hidden field cannot leave a value to be sent:
        // after 12 m, a switch to salt and back starts with no depth.
        if (card_.water != ostrakel::VizuWater::halocline) {
            card_.haloclineDepthM.reset();
            halocline->setValue(std::nullopt);
        }
        halocline->setVisible(card_.water == ostrakel::VizuWater::halocline);
    });
    // One builder serves all the optional depths through a pointer to the card's member. The outer
    // lambda may capture locals by reference because it is used only within rebuild(); the inner
    // one outlives it and therefore copies `field`.
    const auto depth = [&](int label, std::optional<double> ostrakel::VizuCard::*field,
                           const char* objectName) {
        auto* number = new VizuCardOptionalNumber(
            t(label), card_.*field, ostrakel::UnitQuantity::depth,
            [this, field](std::optional<double> v) { card_.*field = v; }, page);
        number->setObjectName(objectName);
        facts->addWidget(number);
    };
    depth(Text::fMaxDepth, &ostrakel::VizuCard::maxDepthM, "vizuCard.form.maxDepth");
    depth(Text::formTypicalMin, &ostrakel::VizuCard::typicalDepthMinM, "vizuCard.form.typicalMin");
    depth(Text::formTypicalMax, &ostrakel::VizuCard::typicalDepthMaxM, "vizuCard.form.typicalMax");
    depth(Text::fEntryDepth, &ostrakel::VizuCard::entryDepthM, "vizuCard.form.entryDepth");
    facts->addLayout(
        labelled(t(Text::fVisibility),
                 longField(t(Text::fVisibility), card_.visibilityNote, 1, 6, page,
                           "vizuCard.form.visibility",
                           [this](std::string v) { card_.visibilityNote = std::move(v); }),
                 page));
    facts->addLayout(
        labelled(t(Text::fFlow),
                 longField(t(Text::fFlow), card_.flowNote, 1, 6, page, "vizuCard.form.flow",
                           [this](std::string v) { card_.flowNote = std::move(v); }),
                 page));

    auto* rules = VizuCardParts::section(page, form_, {}, "vizuCard.form.rules");
    auto* level = new QComboBox(page);
    level->setObjectName("vizuCard.form.level");
    level->addItem(t(Text::formLevelNone));
    for (const auto& [value, key] : cases<ostrakel::VizuRuleLevel>()) {
        level->addItem(q(ostrakel::VizuRules::levelName(value)));
        // An optional without a value equals none of the cases, so a card without a level keeps
        // the first row, which stands for none.
        if (card_.requiredLevel == value) {
            level->setCurrentIndex(level->count() - 1);
        }
    }
    // Row 0 is the added choice for none, so the cases are shifted by one: row 3 is all[2]. The
    // box has one row more than the table has cases, which is why the upper bound includes
    // all.size().
    connect(level, &QComboBox::activated, this, [this](int index) {
        const auto& all = cases<ostrakel::VizuRuleLevel>();
        if (index == 0) {
            card_.requiredLevel.reset();
        } else if (index > 0 && static_cast<std::size_t>(index) <= all.size()) {
            card_.requiredLevel = all[static_cast<std::size_t>(index - 1)].first;
        }
    });
    rules->addLayout(labelled(t(Text::formLevel), level, page));
    auto* guide = new QCheckBox(t(Text::fGuideYes), page);
    guide->setObjectName("vizuCard.form.guide");
    guide->setChecked(card_.guideRequired);
    connect(guide, &QCheckBox::toggled, this, [this](bool on) { card_.guideRequired = on; });
    rules->addWidget(guide);
    rules->addLayout(labelled(
        t(Text::fSeason),
        longField(t(Text::fSeason), card_.seasonalNotes, 1, 6, page, "vizuCard.form.season",
                  [this](std::string v) { card_.seasonalNotes = std::move(v); }),
        page));
    rules->addLayout(
        labelled(t(Text::fHazards),
                 longField(t(Text::fHazards), card_.hazards, 2, 8, page, "vizuCard.form.hazards",
                           [this](std::string v) { card_.hazards = std::move(v); }),
                 page));

    // These three columns are kept as members because their contents change while the sheet is
    // open. rebuildRows() can then refill them in place and leave the other sections with their
    // widgets and focus alone.
    pointsColumn_ = VizuCardParts::section(page, form_, t(Text::hPoints), "vizuCard.form.points");
    sumpsColumn_ = VizuCardParts::section(page, form_, t(Text::hSumps), "vizuCard.form.sumps");
    sourcesColumn_ =
        VizuCardParts::section(page, form_, t(Text::hSources), "vizuCard.form.sources");
    rebuildRows();

    auto* sending = VizuCardParts::section(page, form_, {}, "vizuCard.form.sending");
    sending->addWidget(longField(t(Text::comment), comment_, 2, 6, page, "vizuCard.form.comment",
                                 [this](std::string v) { comment_ = std::move(v); }));
    auto* anonymous = new QCheckBox(t(Text::anon), page);
    anonymous->setObjectName("vizuCard.form.anonymous");
    connect(anonymous, &QCheckBox::toggled, this, [this](bool on) { anonymous_ = on; });
    sending->addWidget(anonymous);
    auto* consentRow = new QHBoxLayout;
    // A check box does not wrap its own text, so the consent sentence stands in a label beside it
    // that does. The buddy only ties the label's shortcut key, if it has one, to the box; a click
    // on the label does not tick it.
    auto* consent = new QCheckBox(page);
    consent->setObjectName("vizuCard.form.consent");
    connect(consent, &QCheckBox::toggled, this, [this](bool on) {
        // Consent is one of the conditions for the send button, so the state has to be shown again
        // for the button to follow the box at once.
        consent_ = on;
        showState();
    });
    consentRow->addWidget(consent, 0, Qt::AlignTop);
    auto* consentText = new QLabel(t(Text::consent), page);
    consentText->setWordWrap(true);
    consentText->setBuddy(consent);
    consentRow->addWidget(consentText, 1);
    sending->addLayout(consentRow);
    errorLine_ = VizuCardParts::red({}, page, "vizuCard.form.error");
    sending->addWidget(errorLine_);
    form_->addStretch(1);
}

// Refills all three lists from card_, whichever of them changed, so that each row's position
// matches its element again. What was typed survives because each edit is already in card_; the
// row widgets themselves are new, and focus or a cursor inside them is lost. Each column is
// cleared first, or the old rows and the old add button would stay above the new ones.
void VizuCardFormSheet::rebuildRows() {
    QWidget* page = form_->parentWidget();
    const auto rebuild = [this] { rebuildRows(); };
    Rebuild::clear(pointsColumn_);
    for (std::size_t i = 0; i < card_.points.size(); ++i) {
        pointRow(pointsColumn_, i);
    }
    // The suggestion is worked out at the click, not now, so it takes in distances and depths
    // edited since the rows were built.
    addPoint_ = listAdd(
        pointsColumn_, page, t(Text::formPointAdd), "vizuCard.form.addPoint", card_.points,
        maxPoints, this, [this] { return nextPoint(card_); }, rebuild);

    Rebuild::clear(sumpsColumn_);
    for (std::size_t i = 0; i < card_.sumps.size(); ++i) {
        sumpRow(sumpsColumn_, i);
    }
    addSump_ = listAdd(
        sumpsColumn_, page, t(Text::formSumpAdd), "vizuCard.form.addSump", card_.sumps, maxSumps,
        this, [] { return ostrakel::VizuCardSump{}; }, rebuild);

    Rebuild::clear(sourcesColumn_);
    for (std::size_t i = 0; i < card_.sources.size(); ++i) {
        sourceRow(sourcesColumn_, i);
    }
    addSource_ = listAdd(
        sourcesColumn_, page, t(Text::formSourceAdd), "vizuCard.form.addSource", card_.sources,
        maxSources, this,
        [] {
            // Today's date is filled in as the day of access. It is read when the button is
            // pressed, so a sheet left open past midnight still gets the right day.
            return ostrakel::VizuCardSource{.type = ostrakel::VizuSourceType::openPublication,
                                            .accessed =
                                                VizuCardDates::string(QDate::currentDate())};
        },
        rebuild);
}

void VizuCardFormSheet::pointRow(QVBoxLayout* column, std::size_t at) {
    QWidget* page = form_->parentWidget();
    QVBoxLayout* lines = nullptr;
    auto* row = listRow(page, "vizuCard.form.point", at, lines);
    // The reference only supplies the starting values while the row is built. No handler may keep
    // it, since adding a point can move the whole list; the handlers go through `edit`, which
    // looks the position up each time.
    const auto& point = card_.points[at];
    const auto edit = listItem(card_.points, at);
    auto* first = new QHBoxLayout;
    // The inner lambda may take `v` by reference because `edit` applies it before returning. The
    // same holds for the other fields of the row.
    first->addWidget(lineField(t(Text::formPointName), point.name, row, "vizuCard.form.pointName",
                               [edit](std::string v) { edit([&](auto& p) { p.name = v; }); }),
                     1);
    auto* kind =
        enumChoice(row, "vizuCard.form.pointKind", point.kind, ostrakel::VizuCards::kindName, this,
                   [edit](ostrakel::VizuCardPointKind v) { edit([&](auto& p) { p.kind = v; }); });
    kind->setMaximumWidth(260);
    kind->setToolTip(t(Text::formKind));
    first->addWidget(kind);
    lines->addLayout(first);
    auto* second = new QHBoxLayout;
    // Distances use the same unit quantity as depths, so both are treated alike by the field while
    // the card holds them under names ending in M. The field's range is 0 to 20000 for the
    // distance and 0 to 400 for the depth.
    second->addWidget(numField(t(Text::formDistance), point.distanceM, 10, 0, 20000, 0, 70,
                               ostrakel::UnitQuantity::depth, row, "vizuCard.form.pointDistance",
                               [edit](double v) { edit([&](auto& p) { p.distanceM = v; }); }));
    second->addWidget(numField(t(Text::formDepth), point.depthM, 1, 0, 400, 0, 64,
                               ostrakel::UnitQuantity::depth, row, "vizuCard.form.pointDepth",
                               [edit](double v) { edit([&](auto& p) { p.depthM = v; }); }));
    second->addStretch(1);
    lines->addLayout(second);
    auto* third = new QHBoxLayout;
    third->addWidget(lineField(t(Text::formNote), point.note, row, "vizuCard.form.pointNote",
                               [edit](std::string v) { edit([&](auto& p) { p.note = v; }); }),
                     1);
    auto* remove = listRemove(row, "vizuCard.form.pointRemove", card_.points, at, this,
                              [this] { rebuildRows(); });
    third->addWidget(remove);
    lines->addLayout(third);
    placeListRow(column, page, row, at);
}

// Built like a point's row: starting values from the reference, edits through the position, and
// the finished frame placed last.
void VizuCardFormSheet::sumpRow(QVBoxLayout* column, std::size_t at) {
    QWidget* page = form_->parentWidget();
    QVBoxLayout* lines = nullptr;
    auto* row = listRow(page, "vizuCard.form.sump", at, lines);
    const auto& sump = card_.sumps[at];
    const auto edit = listItem(card_.sumps, at);
    lines->addWidget(lineField(t(Text::pointSump), sump.name, row, "vizuCard.form.sumpName",
                               [edit](std::string v) { edit([&](auto& s) { s.name = v; }); }));
    auto* second = new QHBoxLayout;
    second->addWidget(numField(t(Text::formDepth), sump.depthM, 1, 0, 400, 0, 64,
                               ostrakel::UnitQuantity::depth, row, "vizuCard.form.sumpDepth",
                               [edit](double v) { edit([&](auto& s) { s.depthM = v; }); }));
    second->addWidget(numField(t(Text::formLength), sump.lengthM, 10, 0, 10000, 0, 70,
                               ostrakel::UnitQuantity::depth, row, "vizuCard.form.sumpLength",
                               [edit](double v) { edit([&](auto& s) { s.lengthM = v; }); }));
    second->addStretch(1);
    lines->addLayout(second);
    auto* third = new QHBoxLayout;
    // Unlike a point's distance this one is optional: an unknown distance stays without a value in
    // the card, which is not the same as a sump at 0 m.
    auto* distance = new VizuCardOptionalNumber(
        t(Text::formDistance), sump.distanceM, ostrakel::UnitQuantity::depth,
        [edit](std::optional<double> v) { edit([&](auto& s) { s.distanceM = v; }); }, row);
    distance->setObjectName("vizuCard.form.sumpDistance");
    third->addWidget(distance, 1);
    auto* remove = listRemove(row, "vizuCard.form.sumpRemove", card_.sumps, at, this,
                              [this] { rebuildRows(); });
    third->addWidget(remove);
    lines->addLayout(third);
    placeListRow(column, page, row, at);
}

void VizuCardFormSheet::sourceRow(QVBoxLayout* column, std::size_t at) {
    QWidget* page = form_->parentWidget();
    QVBoxLayout* lines = nullptr;
    auto* row = listRow(page, "vizuCard.form.source", at, lines);
    const auto& source = card_.sources[at];
    const auto edit = listItem(card_.sources, at);
    auto* type = enumChoice(
        row, "vizuCard.form.sourceType", source.type, ostrakel::VizuCards::sourceTypeName, this,
        [edit](ostrakel::VizuSourceType v) { edit([&](auto& s) { s.type = v; }); });
    lines->addLayout(labelled(t(Text::formSourceType), type, row));
    lines->addWidget(lineField(t(Text::formSourceTitle), source.title, row,
                               "vizuCard.form.sourceTitle",
                               [edit](std::string v) { edit([&](auto& s) { s.title = v; }); }));
    lines->addWidget(lineField(t(Text::formSourceUrl), source.url, row, "vizuCard.form.sourceUrl",
                               [edit](std::string v) { edit([&](auto& s) { s.url = v; }); }));
    auto* last = new QHBoxLayout;
    // A missing date shows as an empty field, and the handler turns an empty field back into a
    // missing date, so opening and clearing agree. Other text goes into the card as typed.
    last->addWidget(lineField(t(Text::formSourceDate), source.accessed.value_or(""), row,
                              "vizuCard.form.sourceDate",
                              [edit](std::string v) {
                                  edit([&](auto& s) {
                                      // An emptied date is no date, never an empty one.
                                      if (v.empty()) {
                                          s.accessed.reset();
                                      } else {
                                          s.accessed = v;
                                      }
                                  });
                              }),
                    1);
    auto* remove = listRemove(row, "vizuCard.form.sourceRemove", card_.sources, at, this,
                              [this] { rebuildRows(); });
    last->addWidget(remove);
    lines->addLayout(last);
    placeListRow(column, page, row, at);
}

// Brings the busy row, the send button and the error line in line with busy_, consent_ and error_.
// Nothing watches those members, so whoever changes one has to call this afterwards. A disabled
// send button also ignores Return, although it is the default button.
void VizuCardFormSheet::showState() {
    busyRow_->setVisible(busy_);
    sendButton_->setEnabled(!busy_ && consent_);
    if (errorLine_) {
        errorLine_->setVisible(error_.has_value());
        errorLine_->setText(error_ ? q(*error_) : QString());
    }
}

// Checks the card, then builds the request, then hands it to the background. The first problem
// found ends the attempt, is shown in the error line and leaves the form as it is, so a card that
// is invalid and lacks consent reports the validation problem first.
void VizuCardFormSheet::send() {
    if (busy_) {
        return;
    }
    // Removes the message of the last attempt. It leaves the screen with the next showState(),
    // which each path below calls.
    error_.reset();
    if (auto problem = ostrakel::VizuCards::validationError(card_)) {
        error_ = std::move(*problem);
        showState();
        return;
    }
    // The button is disabled without consent, but send() can also be called directly, so the rule
    // is kept here as well.
    if (!consent_) {
        error_ = ostrakel::I18n::text(Text::errConsent);
        showState();
        return;
    }
    // Either kind of request takes copies of what it needs. Typing on in the form while it runs,
    // or closing the sheet, therefore changes nothing in what is sent.
    std::function<void(ostrakel::SyncClient&)> request;
    if (!request_.original) {
        request = [card = card_, anonymous = anonymous_, comment = comment_](auto& client) {
            client.proposeVizuCard(card, anonymous, comment);
        };
    } else {
        // An edit sends only the differences from the original. If a field was changed and then
        // changed back there are none, and the sheet says so instead of sending an empty proposal.
        auto changes = ostrakel::VizuCards::diff(*request_.original, card_);
        if (changes.empty()) {
            error_ = ostrakel::I18n::text(Text::errNoChanges);
            showState();
            return;
        }
        // Id and version come from the original, not from card_, so the proposal names the state
        // of the card that its differences were taken from.
        request = [id = request_.original->id, version = request_.original->version,
                   changes = std::move(changes), anonymous = anonymous_,
                   comment = comment_](auto& client) {
            client.proposeVizuCardEdit(id, version, changes, anonymous, comment);
        };
    }
    // Set before the request starts, so that a second call returns at the top and the same card is
    // not proposed twice.
    busy_ = true;
    showState();
    // The client is fetched here so that the background part needs neither the sheet nor the
    // store. It holds a plain pointer, so the client has to outlive the request.
    auto* client = &store_.cards().cardClient();
    // Becomes null when the sheet is destroyed, which may happen before the answer arrives. The
    // completion handler must go through it and never through `this`.
    QPointer<VizuCardFormSheet> self(this);
    // Closing the sheet does not stop the request; its outcome is then not shown.
    store_.inBackground(
        [client, request] { request(*client); },
        [self](const std::exception_ptr& error) {
            if (!self) {
                return;
            }
            // On failure the sheet stays open with everything typed, and ending the busy state
            // enables the send button again for another try, provided consent is still given.
            if (error) {
                self->error_ = VizuCardErrors::text(error);
                self->busy_ = false;
                self->showState();
                return;
            }
            // Must be set before the sheet can close: from here on the guard's condition is false,
            // although card_ still differs from the card as opened.
            self->sent_ = true;
            self->busy_ = false;
            self->showState();
            auto* alert = new QMessageBox(QMessageBox::NoIcon, t(Text::sent), t(Text::sent),
                                          QMessageBox::NoButton, self);
            alert->setObjectName("vizuCard.form.sent");
            alert->addButton(t(closeText), QMessageBox::AcceptRole);
            // finished comes however the alert is closed, by its button or by Escape, so the sheet
            // closes in both cases. The alert is a child of the sheet and the sheet is the
            // context, so the connection cannot outlast it.
            QObject::connect(alert, &QMessageBox::finished, self, [self] { self->accept(); });
            VizuCardBrowser::presentSheet(alert, self);
        });
}

} // namespace trevanor
