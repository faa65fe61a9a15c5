// The profile home page.
#include "trevanor/profile/profile_home_view.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/certificate_presentation.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/output/pdf_export.hpp"
#include "trevanor/profile/gear_sheets.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/cert/cert_capabilities.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/units.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

QString both(const ostrakel::ProvTemplate& ru, const ostrakel::ProvTemplate& en) {
    return q(ostrakel::ProvL10n::s(ru, en, ostrakel::I18n::language()));
}

QLabel* homeText(const QString& value, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

std::string homePressure(double bar) {
    return ostrakel::Units::number(bar, ostrakel::UnitQuantity::pressure) + " " +
           ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
}

std::string rateText(double litresPerMinute) {
    const bool imperial = ostrakel::Units::isImperial();
    return ostrakel::WaterDensity::decimalText(
        ostrakel::Units::display(litresPerMinute, ostrakel::UnitQuantity::gasRate),
        imperial ? 2 : 1);
}

/// A full-width row that leads somewhere: its label, then a chevron.
QPushButton* routeRow(const QString& label, const char* name, QWidget* parent) {
    auto* row = new QPushButton(label + QStringLiteral("  \u203a"), parent);
    row->setObjectName(QString::fromLatin1(name));
    row->setFlat(true);
    row->setStyleSheet(QStringLiteral("text-align: left; padding: 6px;"));
    return row;
}

QWidget* section(const QString& header, QWidget* parent, QVBoxLayout*& rows) {
    auto* box = new QFrame(parent);
    box->setFrameShape(QFrame::StyledPanel);
    rows = new QVBoxLayout(box);
    if (!header.isEmpty()) {
        auto* title = homeText(header, box);
        TextStyles::headline(title);
        rows->addWidget(title);
    }
    return box;
}

constexpr std::array<std::array<double, 3>, 5> cardColours{{{0.04, 0.36, 0.68},
                                                            {0.11, 0.49, 0.33},
                                                            {0.48, 0.24, 0.62},
                                                            {0.64, 0.38, 0.17},
                                                            {0.17, 0.37, 0.48}}};

} // namespace

ProfileHomeView::ProfileHomeView(Store& store, Go go, QWidget* parent)
    : QWidget(parent), store_(store), go_(std::move(go)) {
    setObjectName(QStringLiteral("page.profileHome"));
    open_ = [](const std::filesystem::path& file) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("profile.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* centre = new QHBoxLayout(page);
    auto* holder = new QWidget(page);
    holder->setMaximumWidth(760);
    column_ = new QVBoxLayout(holder);
    column_->setSpacing(12);
    centre->addStretch(1);
    centre->addWidget(holder, 100);
    centre->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll);
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        switch (field) {
        case Store::Field::profile:
        case Store::Field::certifications:
        case Store::Field::certCheckUser:
        case Store::Field::certCheckServer:
        case Store::Field::testerAccount:
        case Store::Field::equipment:
        case Store::Field::planDefaults:
        case Store::Field::saved:
        case Store::Field::log:
        case Store::Field::diveProfiles:
        case Store::Field::units:
        case Store::Field::language:
            // Gathered: one rebuild for a burst of changes.
            if (!rebuildQueued_) {
                rebuildQueued_ = true;
                QMetaObject::invokeMethod(
                    this, [this] { rebuild(); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
    });
    connect(&store_.guided(), &StoreGuided::changed, this, [this](int) {
        if (!rebuildQueued_) {
            rebuildQueued_ = true;
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
        }
    });
    rebuild();
}

QString ProfileHomeView::initials(const std::string& name) {
    const auto words = q(name).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString out;
    for (int i = 0; i < std::min<qsizetype>(2, words.size()); ++i) {
        out += words[i].left(1).toUpper();
    }
    return out.isEmpty() ? QStringLiteral("\u25ce") : out;
}

std::string ProfileHomeView::cardsPdfText(const std::vector<ostrakel::DiverCertification>& cards,
                                          const std::string& diverName) {
    std::string text;
    for (const auto& card : cards) {
        std::vector<std::string> lines{card.title()};
        if (!card.number.empty()) {
            lines.push_back("\u2116 " + card.number);
        }
        if (!diverName.empty()) {
            lines.push_back(diverName);
        }
        if (card.issueDate) {
            lines.push_back(CertDates::shortText(*card.issueDate).toStdString());
        }
        if (card.expirationDate) {
            const std::string until = CertDates::shortText(*card.expirationDate).toStdString();
            lines.push_back(
                both({"действует до {0}", {until}}, {"valid until {0}", {until}}).toStdString());
        }
        std::string block;
        for (const auto& line : lines) {
            block += block.empty() ? line : "\n" + line;
        }
        text += text.empty() ? block : "\n\n" + block;
    }
    return text;
}

std::filesystem::path ProfileHomeView::privateFolder() const {
    const auto folder = store_.dir() / "tmp";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    return folder;
}

std::optional<std::filesystem::path> ProfileHomeView::exportCards() {
    const auto file = privateFolder() / "cards.pdf";
    try {
        PDFExport::write(both("Карты дайвера", "Diver cards").toStdString(),
                         cardsPdfText(store_.certificationCards(), store_.profile().name), file,
                         false);
    } catch (const std::exception& error) {
        store_.say(ostrakel::I18n::text(2, error.what()));
        return std::nullopt;
    }
    if (open_) {
        open_(file);
    }
    return file;
}

void ProfileHomeView::rebuild() {
    rebuildQueued_ = false;
    while (auto* item = column_->takeAt(0)) {
        if (auto* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    auto* title = homeText(both("Профиль", "Profile"), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    auto* top = new QWidget(this);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->addWidget(title, 1);
    auto* settings = new QToolButton(top);
    settings->setObjectName(QStringLiteral("profile.settings"));
    settings->setText(QStringLiteral("\u2699"));
    settings->setToolTip(both("Настройки", "Settings"));
    connect(settings, &QToolButton::clicked, this, [this] { go_(Route::settings); });
    topRow->addWidget(settings);
    column_->addWidget(top);
    column_->addWidget(headerCard());
    column_->addWidget(cardsSection());
    column_->addWidget(gearSection());
    column_->addWidget(breathingSection());
    column_->addWidget(moreSection());
    column_->addStretch(1);
}

QWidget* ProfileHomeView::headerCard() {
    auto* card = new QPushButton(this);
    card->setObjectName(QStringLiteral("profile.header"));
    card->setFlat(true);
    card->setMinimumHeight(72);
    auto* row = new QHBoxLayout(card);
    row->setSpacing(12);
    const auto& name = store_.profile().name;
    auto* avatar = new QLabel(initials(name), card);
    avatar->setObjectName(QStringLiteral("profile.avatar"));
    avatar->setTextFormat(Qt::PlainText);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(48, 48);
    avatar->setStyleSheet(QStringLiteral("QLabel { background: palette(highlight); color: white;"
                                         " border-radius: 24px; font-weight: 600; }"));
    row->addWidget(avatar);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto* nameLine =
        homeText(name.empty() ? both("Личные данные", "Personal data") : q(name), card);
    nameLine->setObjectName(QStringLiteral("profile.headerName"));
    QFont semibold = nameLine->font();
    semibold.setWeight(QFont::DemiBold);
    semibold.setPointSizeF(semibold.pointSizeF() * 1.2);
    nameLine->setFont(semibold);
    lines->addWidget(nameLine);
    const auto entries = store_.logEntries();
    double deepest = 0;
    for (const auto& entry : entries) {
        deepest = std::max(deepest, entry.maxDepthM);
    }
    const std::string depth = ostrakel::Units::number(deepest, ostrakel::UnitQuantity::depth) +
                              " " + ostrakel::Units::label(ostrakel::UnitQuantity::depth);
    const std::string count = std::to_string(entries.size());
    auto* dives = homeText(
        both({"{0} погружений · до {1}", {count, depth}}, {"{0} dives · to {1}", {count, depth}}),
        card);
    dives->setObjectName(QStringLiteral("profile.headerDives"));
    TextStyles::note(dives);
    lines->addWidget(dives);
    row->addLayout(lines, 1);
    row->addWidget(new QLabel(QStringLiteral("\u203a"), card));
    for (auto* w : card->findChildren<QLabel*>()) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(card, &QPushButton::clicked, this, [this] { go_(Route::profile); });
    return card;
}

QWidget* ProfileHomeView::cardsSection() {
    QVBoxLayout* rows = nullptr;
    auto* box = section(QString(), this, rows);
    const auto cards = store_.certificationCards();
    auto* header = new QHBoxLayout;
    auto* title = homeText(both("Мои карты", "My cards"), box);
    TextStyles::headline(title);
    header->addWidget(title, 1);
    if (!cards.empty()) {
        auto* pdf = new QPushButton(both("PDF всех", "PDF of all"), box);
        pdf->setObjectName(QStringLiteral("profile.cardsPdf"));
        connect(pdf, &QPushButton::clicked, this, [this] { (void)exportCards(); });
        header->addWidget(pdf);
    }
    rows->addLayout(header);
    auto* stripArea = new QScrollArea(box);
    stripArea->setFrameShape(QFrame::NoFrame);
    stripArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    stripArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripArea->setWidgetResizable(true);
    stripArea->setFixedHeight(132);
    auto* strip = new QWidget(stripArea);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 4, 0, 4);
    stripRow->setSpacing(10);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto& card = cards[i];
        const auto& c = cardColours[i % cardColours.size()];
        const QColor colour = QColor::fromRgbF(static_cast<float>(c[0]), static_cast<float>(c[1]),
                                               static_cast<float>(c[2]));
        auto* tile = new QPushButton(strip);
        tile->setObjectName(QStringLiteral("profile.card.%1").arg(i));
        tile->setProperty("colour", colour.name());
        tile->setFixedSize(170, 104);
        tile->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: 12px; }"
                                           " QLabel { color: white; }")
                                .arg(colour.name()));
        auto* lines = new QVBoxLayout(tile);
        lines->setContentsMargins(10, 10, 10, 10);
        lines->setSpacing(2);
        auto* agency = homeText(q(card.agencyLabel()), tile);
        agency->setWordWrap(false);
        TextStyles::caption(agency);
        lines->addWidget(agency);
        auto* level = homeText(q(card.level.empty() ? card.title() : card.level), tile);
        QFont bold = level->font();
        bold.setBold(true);
        level->setFont(bold);
        level->setMaximumHeight(level->fontMetrics().lineSpacing() * 2 + 2);
        lines->addWidget(level);
        lines->addStretch(1);
        if (!card.number.empty()) {
            auto* number = homeText(QStringLiteral("\u2116 ") + q(card.number), tile);
            number->setObjectName(QStringLiteral("profile.card.number"));
            number->setWordWrap(false);
            TextStyles::caption(number);
            lines->addWidget(number);
        }
        for (auto* w : tile->findChildren<QLabel*>()) {
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        connect(tile, &QPushButton::clicked, this, [this, card] {
            auto* sheet = new CertificatePresentation(store_, card, this);
            sheet->setMinimumSize(520, 420);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet_ = sheet;
            sheet->open();
        });
        stripRow->addWidget(tile);
    }
    auto* add = new QPushButton(QStringLiteral("+\n") + both("Добавить", "Add"), strip);
    add->setObjectName(QStringLiteral("profile.cardAdd"));
    add->setFixedSize(110, 104);
    add->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid palette(mid);"
                                      " border-radius: 12px; }"));
    connect(add, &QPushButton::clicked, this, [this] { go_(Route::profile); });
    stripRow->addWidget(add);
    stripRow->addStretch(1);
    stripArea->setWidget(strip);
    rows->addWidget(stripArea);
    QString hint;
    if (cards.empty()) {
        hint = both("Карт пока нет — добавьте, чтобы предъявлять в дайв-центре.",
                    "No cards yet — add them to show at a dive centre.");
    } else if (store_.certCheckOn() && store_.certCaps().grant.vizu == ostrakel::VizuLevel::none) {
        hint = both("Нет карты Vizu Diver — в «Пещерах» будет предупреждение, план всё равно "
                    "посчитается.",
                    "No Vizu Diver card — «Caves» will warn, the plan is still computed.");
    }
    if (!hint.isEmpty()) {
        auto* line = homeText(hint, box);
        line->setObjectName(QStringLiteral("profile.cardsHint"));
        TextStyles::note(line);
        rows->addWidget(line);
    }
    return box;
}

QWidget* ProfileHomeView::gearSection() {
    QVBoxLayout* rows = nullptr;
    auto* box = section(both("Снаряжение", "Gear"), this, rows);
    const auto refs = ostrakel::DuzeduridGear::refs(store_.equipment());
    const auto pending = store_.guided().duzedurid().gearPending();
    if (refs.empty()) {
        auto* none = homeText(both("Снаряжения пока нет — комплект создаётся при первом запуске "
                                   "или из плана.",
                                   "No gear yet — a kit is created at first run or from a plan."),
                              box);
        none->setObjectName(QStringLiteral("profile.noGear"));
        TextStyles::note(none);
        rows->addWidget(none);
    }
    for (const auto& ref : refs) {
        const bool marked =
            pending && pending->kitId == ref.kitId && pending->cylinderId == ref.cylinderId;
        QString label = QStringLiteral("\u25AE  ") + q(store_.guided().gearTitle(ref)) +
                        QStringLiteral("\n     ") + q(homePressure(ref.bar));
        if (marked) {
            label += QStringLiteral("  \u00b7  ") +
                     both("изменено · планы не пересчитаны", "changed · plans not recalculated");
        }
        auto* row = routeRow(label, "", box);
        row->setObjectName(QStringLiteral("profile.gear.") + q(ref.cylinderId));
        row->setProperty("changedMark", marked);
        if (marked) {
            row->setStyleSheet(row->styleSheet() + QStringLiteral(" color: #c26a00;"));
        }
        connect(row, &QPushButton::clicked, this, [this, ref] { editGear(ref); });
        rows->addWidget(row);
    }
    auto* kits = routeRow(
        both("Комплекты, костюм и планирование по умолчанию", "Kits, suit and planning defaults"),
        "profile.kits", box);
    connect(kits, &QPushButton::clicked, this, [this] { go_(Route::profile); });
    rows->addWidget(kits);
    if (pending) {
        auto* banner = new QFrame(box);
        banner->setObjectName(QStringLiteral("profile.gearPending"));
        banner->setStyleSheet(
            QStringLiteral("QFrame#profile\\.gearPending { background: rgba(255,149,0,31); }"));
        auto* line = new QHBoxLayout(banner);
        const std::string count = std::to_string(pending->planIds.size());
        auto* text = homeText(both({"{0}: {1} → {2}. Посчитаны со старым снаряжением: {3}.",
                                    {pending->gas, homePressure(pending->oldBar),
                                     homePressure(pending->newBar), count}},
                                   {"{0}: {1} → {2}. Computed with the old gear: {3}.",
                                    {pending->gas, homePressure(pending->oldBar),
                                     homePressure(pending->newBar), count}}),
                              banner);
        text->setObjectName(QStringLiteral("profile.gearPendingText"));
        TextStyles::caption(text);
        line->addWidget(text, 1);
        auto* again = new QPushButton(both("Пересчитать", "Recalculate"), banner);
        again->setObjectName(QStringLiteral("profile.gearPendingRecalc"));
        const auto change = *pending;
        connect(again, &QPushButton::clicked, this, [this, change] { askRecalc(change); });
        line->addWidget(again);
        rows->addWidget(banner);
    }
    auto* footer = homeText(both("Правка баллона не меняет сохранённые планы молча — Trevanor "
                                 "спросит, пересчитать ли их.",
                                 "A cylinder edit never changes saved plans silently — Trevanor "
                                 "asks whether to recalculate them."),
                            box);
    TextStyles::note(footer);
    rows->addWidget(footer);
    return box;
}

void ProfileHomeView::editGear(const ostrakel::DuzeduridGear::Ref& ref) {
    auto* sheet = new GearEditSheet(
        store_, ref,
        [this, ref](double bar) {
            if (auto* open = qobject_cast<QDialog*>(sheet_.data())) {
                open->accept();
            }
            gearSaved(ref, bar);
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet_ = sheet;
    sheet->open();
}

void ProfileHomeView::gearSaved(const ostrakel::DuzeduridGear::Ref& ref, double bar) {
    const auto plans = store_.guided().changeGearPressure(ref, bar);
    if (plans.empty()) {
        return;
    }
    std::vector<std::string> ids;
    for (const auto& plan : plans) {
        ids.push_back(plan.id.lowercaseText());
    }
    const auto pending = ostrakel::GearPending::of(ref, bar, ids);
    // The second sheet comes once the first has gone.
    QPointer<ProfileHomeView> self(this);
    QTimer::singleShot(400, this, [self, pending] {
        if (self) {
            self->askRecalc(pending);
        }
    });
}

void ProfileHomeView::askRecalc(const ostrakel::GearPending& pending) {
    auto* sheet = new GearRecalcSheet(
        store_, pending, [this, pending] { recalcLater(pending); },
        [this, pending](std::vector<ostrakel::Uuid> ids) { recalcNow(pending, ids); }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet_ = sheet;
    sheet->open();
}

void ProfileHomeView::recalcLater(const ostrakel::GearPending& pending) {
    store_.guided().duzedurid().setGearPending(pending);
    if (auto* open = qobject_cast<QDialog*>(sheet_.data())) {
        open->done(QDialog::Rejected);
    }
    store_.say(both("Планы не изменены. В «Мои планы» у них метка «снаряжение изменилось».",
                    "Plans unchanged. In «My plans» they are marked «gear changed».")
                   .toStdString());
    rebuild();
}

void ProfileHomeView::recalcNow(const ostrakel::GearPending& pending,
                                const std::vector<ostrakel::Uuid>& ids) {
    if (auto* open = qobject_cast<QDialog*>(sheet_.data())) {
        open->done(QDialog::Accepted);
    }
    const auto saved = store_.guided().recalcPlansWithGear(pending.ref(), pending.newBar, ids);
    std::vector<std::string> remaining;
    for (const auto& id : pending.planIds) {
        const auto lower = QString::fromStdString(id).toLower().toStdString();
        if (std::none_of(ids.begin(), ids.end(), [&](const ostrakel::Uuid& chosen) {
                return chosen.lowercaseText() == lower;
            })) {
            remaining.push_back(id);
        }
    }
    if (remaining.empty()) {
        store_.guided().duzedurid().setGearPending(std::nullopt);
    } else {
        auto rest = pending;
        rest.planIds = remaining;
        store_.guided().duzedurid().setGearPending(rest);
    }
    QStringList lines;
    for (const auto& plan : saved) {
        lines << QStringLiteral("\u2713 ") + q(plan.name);
    }
    lines << both("Сохранены новыми версиями, прежние — в истории.",
                  "Saved as new versions; the previous ones are in the history.");
    rebuild();
    QPointer<ProfileHomeView> self(this);
    const QString message = lines.join(QLatin1Char('\n'));
    QTimer::singleShot(400, this, [self, message] {
        if (!self) {
            return;
        }
        auto* box = new QMessageBox(
            QMessageBox::Information, both("Планы пересчитаны", "Plans recalculated"),
            both("Планы пересчитаны", "Plans recalculated"), QMessageBox::Ok, self);
        box->setObjectName(QStringLiteral("profile.recalcDone"));
        box->setTextFormat(Qt::PlainText);
        box->setInformativeText(message);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

QWidget* ProfileHomeView::breathingSection() {
    QVBoxLayout* rows = nullptr;
    auto* box = section(both("Дыхание", "Breathing"), this, rows);
    const auto& d = store_.planDefaults();
    const std::string unit = ostrakel::Units::label(ostrakel::UnitQuantity::gasRate);
    auto* planned = homeText(
        both({"RMV дно {0} · деко {1} {2}", {rateText(d.sacBottom), rateText(d.sacDeco), unit}},
             {"RMV bottom {0} · deco {1} {2}", {rateText(d.sacBottom), rateText(d.sacDeco), unit}}),
        box);
    planned->setObjectName(QStringLiteral("profile.sac"));
    TextStyles::headline(planned);
    rows->addWidget(planned);
    const auto measured = store_.guided().sacFromLog(ostrakel::Date::now());
    auto* logLine = homeText(
        measured ? both({"по дайвлогу за 12 мес: {0} / {1}",
                         {rateText(measured->first), rateText(measured->second)}},
                        {"by the dive log, 12 months: {0} / {1}",
                         {rateText(measured->first), rateText(measured->second)}})
                 : both("в дайвлоге пока нет данных о расходе (загрузите погружения с давлением)",
                        "no gas use in the log yet (add dives with pressures)"),
        box);
    logLine->setObjectName(QStringLiteral("profile.sacLog"));
    TextStyles::note(logLine);
    rows->addWidget(logLine);
    auto* take = new QPushButton(both("Посчитать по дайвлогу", "Take from the dive log"), box);
    take->setObjectName(QStringLiteral("profile.sacFromLog"));
    take->setEnabled(measured.has_value());
    connect(take, &QPushButton::clicked, this, [this] { takeRatesFromLog(); });
    auto* takeRow = new QHBoxLayout;
    takeRow->addWidget(take);
    takeRow->addStretch(1);
    rows->addLayout(takeRow);
    return box;
}

void ProfileHomeView::takeRatesFromLog() {
    const auto measured = store_.guided().sacFromLog(ostrakel::Date::now());
    if (!measured) {
        return;
    }
    store_.guided().applySac(measured->first, measured->second);
    const std::string b = rateText(measured->first);
    const std::string dd = rateText(measured->second);
    const std::string unit = ostrakel::Units::label(ostrakel::UnitQuantity::gasRate);
    store_.say(both({"RMV по дайвлогу: {0} / {1} {2}", {b, dd, unit}},
                    {"RMV from the log: {0} / {1} {2}", {b, dd, unit}})
                   .toStdString());
}

QWidget* ProfileHomeView::moreSection() {
    QVBoxLayout* rows = nullptr;
    auto* box = section(both("Ещё", "More"), this, rows);
    struct Link {
        const char* ru;
        const char* en;
        const char* name;
        Route route;
    };
    const Link links[] = {
        {"Личные данные", "Personal data", "profile.more.personal", Route::profile},
        {"Сертификаты", "Certifications", "profile.more.certifications", Route::profile},
        {"Страховки и экстренный контакт", "Insurance and emergency contact",
         "profile.more.insurance", Route::profile},
        {"Настройки", "Settings", "profile.more.settings", Route::settings},
    };
    for (const auto& link : links) {
        auto* row = routeRow(both(link.ru, link.en), link.name, box);
        const Route route = link.route;
        connect(row, &QPushButton::clicked, this, [this, route] { go_(route); });
        rows->addWidget(row);
    }
    return box;
}

} // namespace trevanor
