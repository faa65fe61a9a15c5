// Garmin Connect in the state: sign-in, taking over a stored sign-in, the manual and automatic
// imports of recent dives, and the download of their profiles.
#include "trevanor/state/store_garmin.hpp"

#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_import.hpp"
#include "trevanor/state/store_internal.hpp"

#include "ostrakel/divefile/fit_reader.hpp"
#include "ostrakel/divelog/dive_log_merge.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/divelog/garmin_auto_import.hpp"
#include "ostrakel/divelog/garmin_error.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/network_error.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/secret_store.hpp"
#include "ostrakel/util/settings.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

namespace trevanor {

namespace {

constexpr int signedInText = 565;
constexpr int importedText = 567;
constexpr int failedText = 568;
constexpr int noLocalLoginText = 570;
constexpr int notSignedInText = 582;
constexpr int profilesText = 902;
constexpr std::int64_t profileStepS = 4;

std::string garminFailureNow(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ostrakel::GarminError& e) {
        return e.errorDescription();
    } catch (const ostrakel::NetworkError& e) {
        return ostrakel::GarminError::networkDescription(e);
    } catch (const ostrakel::CancellationError&) {
        return {};
    } catch (const ostrakel::JsonReadError&) {
        return ostrakel::GarminError::parse().errorDescription();
    } catch (const ostrakel::DecodingError&) {
        return ostrakel::GarminError::parse().errorDescription();
    } catch (const ostrakel::SecretStoreError&) {
    } catch (const ostrakel::FileError&) {
    } catch (...) {
        // Nothing here concerns the account server: say that Garmin Connect failed.
        return ostrakel::I18n::text(ostrakel::TextId{12636});
    }
    return syncFailureNow(error);
}

Said garminFailure(const std::exception_ptr& error) {
    return Said::failure(error, &garminFailureNow);
}

std::int64_t nowMs() {
    return ostrakel::Date::now().roundedMillisecondsSince1970().value_or(0);
}

} // namespace

StoreGarmin::StoreGarmin(Store& store, std::shared_ptr<ostrakel::SecretStore> secrets,
                         std::optional<ostrakel::GarminServices> services)
    : store_(store) {
    if (!secrets) {
        secrets =
            ostrakel::SecretStores::forDesktop(store_.dir_ / ostrakel::SyncClient::secretFileName);
    }
    ostrakel::GarminConnectClient::Options options;
    if (services) {
        options.services = std::move(*services);
    }
    options.isolated = store_.isolated_;
    client_ = std::make_unique<ostrakel::GarminConnectClient>(
        store_.dir_ / "garmin.json", store_.http_, std::move(secrets), options);
    name_ = client_->displayName();
    if (const auto at = store_.defaults_.doubleValue(lastImportKey); at && std::isfinite(*at)) {
        lastAutoImport_ = ostrakel::Date::fromSecondsSince1970(*at);
    }
    timer_.setSingleShot(true);
    // The timer is this object's own: it dies with the state, so its action never outlives it.
    connect(&timer_, &QTimer::timeout, this, [this] { autoImport(false); });
}

StoreGarmin::~StoreGarmin() = default;

void StoreGarmin::setBusy(bool busy) {
    busy_ = busy;
    store_.publish(Store::Field::garmin);
}

void StoreGarmin::setName(std::optional<std::string> name) {
    name_ = std::move(name);
    store_.publish(Store::Field::garmin);
}

std::filesystem::path StoreGarmin::localTokenFile() const {
    const auto home = store_.env_.value("HOME");
    if (!home || home->empty()) {
        return {};
    }
    return std::filesystem::path(*home) / ".garminconnect" / "garmin_tokens.json";
}

bool StoreGarmin::hasLocalLogin() const {
    if (store_.isolated_) {
        return false;
    }
    const auto file = localTokenFile();
    std::error_code ignored;
    return !file.empty() && std::filesystem::exists(file, ignored);
}

void StoreGarmin::login(std::string email, std::string password, std::optional<std::string> mfaCode,
                        LoginDone done) {
    setBusy(true);
    if (mfaCode && mfaCode->empty()) {
        mfaCode.reset();
    }
    auto result = std::make_shared<ostrakel::GarminConnectClient::LoginResult>();
    auto* client = client_.get();
    store_.inBackground(
        [client, result, email = std::move(email), password = std::move(password),
         mfaCode = std::move(mfaCode)] { *result = client->login(email, password, mfaCode); },
        [this, result, done = std::move(done)](std::exception_ptr error) {
            std::optional<ostrakel::GarminConnectClient::LoginResult> out;
            if (error) {
                store_.say(failedText, garminFailure(error));
            } else {
                out = *result;
                if (result->kind == ostrakel::GarminConnectClient::LoginResult::Kind::signedIn) {
                    setName(result->value);
                    store_.say(signedInText, result->value);
                }
            }
            setBusy(false);
            if (done) {
                done(out);
            }
        });
}

void StoreGarmin::adoptLocalLogin(std::function<void()> done) {
    if (store_.isolated_) {
        if (done) {
            done();
        }
        return;
    }
    const auto file = localTokenFile();
    auto tokens =
        file.empty() ? std::nullopt : ostrakel::GarminTokens::fromGarminconnectStore(file);
    if (!tokens) {
        store_.say(noLocalLoginText);
        if (done) {
            done();
        }
        return;
    }
    setBusy(true);
    auto* client = client_.get();
    auto name = std::make_shared<std::string>();
    store_.inBackground(
        [client, name, tokens = std::move(*tokens)]() mutable {
            client->adopt(tokens);
            *name = client->profileName();
            tokens.displayName = *name;
            client->adopt(tokens);
        },
        [this, client, name, done = std::move(done)](std::exception_ptr error) {
            if (error) {
                client->signOut();
                setName(std::nullopt);
                store_.say(failedText, garminFailure(error));
            } else {
                setName(*name);
                store_.say(signedInText, *name);
            }
            setBusy(false);
            if (done) {
                done();
            }
        });
}

std::pair<int, int> StoreGarmin::merge(const std::vector<ostrakel::GarminDive>& dives,
                                       bool always) {
    // Records that do not read as entries here (written by another build) stay untouched.
    std::vector<ostrakel::DiveLogEntry> entries;
    std::vector<ostrakel::RecordSnapshot::LogEntry> unreadable;
    std::unordered_map<std::string, std::pair<ostrakel::DiveLogEntry, std::size_t>> originals;
    for (std::size_t i = 0; i < store_.log_.size(); ++i) {
        nlohmann::json json;
        ostrakel::RecordCoding<ostrakel::JsonRecord>::encode(store_.log_[i], json);
        try {
            auto entry = ostrakel::diveLogEntryFromJson(json, ostrakel::DateCoding::store);
            originals.insert_or_assign(entry.id.lowercaseText(), std::pair{entry, i});
            entries.push_back(std::move(entry));
        } catch (const ostrakel::Error&) {
            unreadable.push_back(store_.log_[i]);
        }
    }
    auto merged = ostrakel::DiveLog::merge(std::move(entries), dives, store_.tech_.settings);
    if (!always && merged.added == 0 && merged.updated == 0) {
        return {0, 0};
    }
    std::vector<ostrakel::RecordSnapshot::LogEntry> next;
    next.reserve(merged.entries.size() + unreadable.size());
    for (const auto& entry : merged.entries) {
        const auto original = originals.find(entry.id.lowercaseText());
        if (original != originals.end() && original->second.first == entry) {
            // Unchanged: the stored record keeps any keys this build does not know.
            next.push_back(store_.log_[original->second.second]);
            continue;
        }
        try {
            const nlohmann::json json = ostrakel::toJson(entry, ostrakel::DateCoding::store);
            next.push_back(ostrakel::RecordCoding<ostrakel::JsonRecord>::decode(json));
        } catch (const ostrakel::Error&) {
            // A figure JSON cannot hold is left out rather than stored damaged.
        }
    }
    for (auto& record : unreadable) {
        next.push_back(std::move(record));
    }
    store_.log_ = std::move(next);
    store_.publish(Store::Field::log);
    return {merged.added, merged.updated};
}

void StoreGarmin::importDives(int limit, std::function<void()> done) {
    if (!client_->isSignedIn()) {
        store_.say(notSignedInText);
        if (done) {
            done();
        }
        return;
    }
    setBusy(true);
    auto* client = client_.get();
    auto dives = std::make_shared<std::vector<ostrakel::GarminDive>>();
    store_.inBackground([client, dives, limit] { *dives = client->fetchDives(limit); },
                        [this, dives, done = std::move(done)](std::exception_ptr error) {
                            if (error) {
                                store_.say(failedText, garminFailure(error));
                            } else {
                                const auto [added, updated] = merge(*dives, true);
                                if (store_.persist()) {
                                    const Said text = Said::text(importedText, added, updated);
                                    store_.say(text);
                                    store_.imports().noteImport(text);
                                    markImported();
                                }
                            }
                            setBusy(false);
                            if (done) {
                                done();
                            }
                        });
}

void StoreGarmin::autoImport(bool force, std::function<void()> done) {
    auto finish = [done = std::move(done)] {
        if (done) {
            done();
        }
    };
    if (store_.isolated_ || !client_->isSignedIn()) {
        finish();
        return;
    }
    const auto now = nowMs();
    const std::int64_t last =
        lastAutoImport_ ? lastAutoImport_->roundedMillisecondsSince1970().value_or(0) : 0;
    if (!force && !ostrakel::GarminAutoImport::due(true, busy_, last, now)) {
        scheduleTimer();
        finish();
        return;
    }
    setBusy(true);
    auto* client = client_.get();
    auto dives = std::make_shared<std::vector<ostrakel::GarminDive>>();
    store_.inBackground(
        [client, dives] { *dives = client->fetchDives(ostrakel::GarminAutoImport::limit); },
        [this, dives, finish = std::move(finish)](std::exception_ptr error) {
            if (!error) {
                const auto [added, updated] = merge(*dives, false);
                if (added > 0 || updated > 0) {
                    store_.persist();
                }
                markImported();
            }
            setBusy(false);
            scheduleTimer();
            finish();
        });
}

void StoreGarmin::loadProfiles(std::vector<ostrakel::DiveLogEntry> entries,
                               std::function<void()> done) {
    if (!client_->isSignedIn()) {
        store_.say(notSignedInText);
        if (done) {
            done();
        }
        return;
    }
    struct Wanted {
        ostrakel::Uuid id;
        std::int64_t activityId;
    };
    std::vector<Wanted> wanted;
    for (const auto& entry : entries) {
        if (entry.garminActivityId && !store_.diveLog().hasDiveProfile(entry.id)) {
            wanted.push_back({entry.id, *entry.garminActivityId});
        }
    }
    setBusy(true);
    auto* client = client_.get();
    auto built = std::make_shared<std::vector<ostrakel::DiveProfile>>();
    auto failed = std::make_shared<int>(0);
    store_.inBackground(
        [client, wanted = std::move(wanted), built, failed, stop = store_.netStop_.get_token()] {
            for (const auto& w : wanted) {
                if (stop.stop_requested()) {
                    return;
                }
                try {
                    const auto fit = client->activityFIT(w.activityId);
                    const auto samples = ostrakel::FIT::samples(
                        std::span(reinterpret_cast<const std::uint8_t*>(fit.data()), fit.size()));
                    if (auto profile = ostrakel::DiveProfile::from(samples, w.id, profileStepS)) {
                        built->push_back(std::move(*profile));
                    } else {
                        ++*failed;
                    }
                } catch (const ostrakel::GarminError& e) {
                    ++*failed;
                    // Further requests would only prolong the service's refusal.
                    if (e.kind() == ostrakel::GarminError::Kind::rateLimited) {
                        return;
                    }
                } catch (const std::exception&) {
                    ++*failed;
                }
            }
        },
        [this, built, failed, done = std::move(done)](std::exception_ptr) {
            int loaded = 0;
            for (auto& profile : *built) {
                const auto at =
                    std::find_if(store_.log_.begin(), store_.log_.end(), [&](const auto& record) {
                        return ostrakel::Uuid::parse(record.id()) == profile.id;
                    });
                if (at == store_.log_.end()) {
                    ++*failed; // deleted while its file was on the way
                    continue;
                }
                if (store_.diveLog().attach(std::move(profile),
                                            static_cast<std::size_t>(at - store_.log_.begin()))) {
                    ++loaded;
                } else {
                    ++*failed;
                }
            }
            store_.persist();
            store_.say(profilesText, loaded, 0, *failed);
            setBusy(false);
            if (done) {
                done();
            }
        });
}

void StoreGarmin::markImported() {
    lastAutoImport_ = ostrakel::Date::now();
    store_.defaults_.setDouble(lastImportKey, lastAutoImport_->secondsSince1970());
    store_.publish(Store::Field::garmin);
}

void StoreGarmin::scheduleTimer() {
    std::optional<std::int64_t> lastEnd;
    for (const auto& entry : store_.diveLog().logEntries()) {
        const auto end = ostrakel::Date::fromSecondsSince1970(entry.date.secondsSince1970() +
                                                              entry.durationMin * 60.0)
                             .roundedMillisecondsSince1970();
        if (end && (!lastEnd || *end > *lastEnd)) {
            lastEnd = end;
        }
    }
    const auto minutes = ostrakel::GarminAutoImport::backgroundIntervalMin(lastEnd, nowMs());
    timer_.start(std::chrono::minutes(minutes));
}

} // namespace trevanor
