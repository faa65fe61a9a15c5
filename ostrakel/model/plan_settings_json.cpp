// The JSON form of the planner settings and its tolerant reader.
#include "ostrakel/model/plan_settings.hpp"

#include "ostrakel/util/json_members_internal.hpp"
#include "ostrakel/util/json_record_internal.hpp"
#include "ostrakel/util/text_excerpt.hpp"

#include <string>

namespace ostrakel {

namespace {

constexpr std::string_view planSettingsRecord = "PlanSettings";

template <class T, class Read>
std::optional<T> nested(const detail::RecordReader& r, std::string_view key, Read read) {
    const auto* value = r.present(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    return detail::withPath(planSettingsRecord, key, std::nullopt, [&] { return read(*value); });
}

template <class T, class Read>
std::optional<std::vector<T>> nestedList(const detail::RecordReader& r, std::string_view key,
                                         Read read) {
    const auto* value = r.present(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    return detail::listOf<T>(r, key, *value, read);
}

/// Writes straight into the sorted object the callers take; members come out in key order.
class Writer {
public:
    void number(const char* key, double value) {
        json_[key] = detail::finiteForWriting(value, planSettingsRecord, key);
    }
    void number(const char* key, const std::optional<double>& value) {
        if (value) {
            number(key, *value);
        }
    }
    template <class T> void put(const char* key, const T& value) { json_[key] = value; }
    template <class T> void put(const char* key, const std::optional<T>& value) {
        if (value) {
            json_[key] = *value;
        }
    }
    template <class E> void rawEnum(const char* key, E value) { json_[key] = rawValue(value); }
    template <class E> void rawEnum(const char* key, const std::optional<E>& value) {
        if (value) {
            rawEnum(key, *value);
        }
    }
    /// A nested record, its errors prefixed with this record's member.
    template <class T> void record(const char* key, const std::optional<T>& value) {
        if (value) {
            record(key, *value);
        }
    }
    template <class T> void record(const char* key, const T& value) {
        try {
            json_[key] = toJson(value);
        } catch (const EncodingError& e) {
            throw EncodingError(std::string(planSettingsRecord) + "." + key + ": " + e.what());
        }
    }
    template <class T> void list(const char* key, const std::optional<std::vector<T>>& values) {
        if (!values) {
            return;
        }
        nlohmann::json array = nlohmann::json::array();
        array.get_ref<nlohmann::json::array_t&>().reserve(values->size());
        for (std::size_t i = 0; i < values->size(); ++i) {
            try {
                array.push_back(toJson((*values)[i]));
            } catch (const EncodingError& e) {
                throw EncodingError(std::string(planSettingsRecord) + "." + key + "[" +
                                    std::to_string(i) + "]: " + e.what());
            }
        }
        json_[key] = std::move(array);
    }

    nlohmann::json take() && { return std::move(json_); }

private:
    nlohmann::json json_ = nlohmann::json::object();
};

} // namespace

nlohmann::json toJson(const PlanSettings& s) {
    Writer w;
    w.number("bailoutSAC", s.bailoutSAC);
    w.number("bailoutDelayMinutes", s.bailoutDelayMinutes);
    w.put("bailoutLevel", s.bailoutLevel);
    w.number("bailoutAfterMinutes", s.bailoutAfterMinutes);
    if (s.bailoutLostCylinderId) {
        w.put("bailoutLostCylinderId", s.bailoutLostCylinderId->text());
    }
    w.put("setpointByDepth", s.setpointByDepth);
    w.number("descentLowSetpoint", s.descentLowSetpoint);
    w.number("descentSwitchDepth", s.descentSwitchDepth);
    w.number("ascentLowSetpoint", s.ascentLowSetpoint);
    w.number("ascentSwitchDepth", s.ascentSwitchDepth);
    w.rawEnum("ocConfiguration", s.ocConfiguration);
    w.record("model", s.model);
    w.rawEnum("mode", s.mode);
    w.number("bottomSetpoint", s.bottomSetpoint);
    w.number("decoSetpoint", s.decoSetpoint);
    w.number("descentRate", s.descentRate);
    w.number("ascentRate", s.ascentRate);
    w.number("finalAscentRate", s.finalAscentRate);
    w.number("lastStopDepth", s.lastStopDepth);
    w.number("stopIncrement", s.stopIncrement);
    w.number("decoSwitchPpO2", s.decoSwitchPpO2);
    w.number("bottomPpO2Max", s.bottomPpO2Max);
    w.number("sacBottom", s.sacBottom);
    w.number("sacDeco", s.sacDeco);
    w.number("reserveBar", s.reserveBar);
    w.put("safetyStop", s.safetyStop);
    w.number("safetyStopMinutes", s.safetyStopMinutes);
    w.number("safetyStopDepth", s.safetyStopDepth);
    w.put("o2Narcotic", s.o2Narcotic);
    w.number("endLimit", s.endLimit);
    w.put("airBreaks", s.airBreaks);
    w.number("airBreakOnMinutes", s.airBreakOnMinutes);
    w.number("airBreakOffMinutes", s.airBreakOffMinutes);
    w.number("gasSwitchMinutes", s.gasSwitchMinutes);
    w.number("ccrO2Lpm", s.ccrO2Lpm);
    w.number("ccrDiluentLpm", s.ccrDiluentLpm);
    w.number("loopVolumeL", s.loopVolumeL);
    w.number("ccrO2CylinderL", s.ccrO2CylinderL);
    w.number("ccrO2CylinderBar", s.ccrO2CylinderBar);
    w.rawEnum("suit", s.suit);
    w.number("wetsuitMm", s.wetsuitMm);
    w.number("undersuitG", s.undersuitG);
    w.number("weightsKg", s.weightsKg);
    w.number("bubbleCheckMin", s.bubbleCheckMin);
    w.number("bubbleCheckDepth", s.bubbleCheckDepth);
    w.put("gfsHigh", s.gfsHigh);
    w.record("scr", s.scr);
    w.number("ccrStopsAscentRate", s.ccrStopsAscentRate);
    w.put("bailoutTurnPoint", s.bailoutTurnPoint);
    w.put("bailoutExitMode", s.bailoutExitMode);
    w.list("stopPadding", s.stopPadding);
    w.list("manualSetpoints", s.manualSetpoints);
    w.rawEnum("gasSetDiluentMode", s.gasSetDiluentMode);
    w.rawEnum("gasSetGasMode", s.gasSetGasMode);
    w.put("gasSetProposed", s.gasSetProposed);
    w.put("gasSetAgency", s.gasSetAgency);
    w.put("gasSetProgram", s.gasSetProgram);
    w.record("gasSetAccepted", s.gasSetAccepted);
    w.number("sacBottomFactor", s.sacBottomFactor);
    w.number("sacDecoFactor", s.sacDecoFactor);
    w.number("sacBottomCalc", s.sacBottomCalc);
    w.number("sacDecoCalc", s.sacDecoCalc);
    w.put("sacRule", s.sacRuleStored);
    w.put("undersuitKind", s.undersuitKind);
    w.put("undersuitName", s.undersuitName);
    return std::move(w).take();
}

PlanSettings planSettingsFromJson(const nlohmann::json& json) {
    const detail::RecordReader r(json, planSettingsRecord);
    PlanSettings s;
    const auto number = [&](std::string_view key, double& field) {
        field = r.optionalNumber(key).value_or(field);
    };
    const auto flag = [&](std::string_view key, bool& field) {
        field = r.optionalFlag(key).value_or(field);
    };

    if (auto model = nested<DecoModel>(r, "model", decoModelFromJson)) {
        s.model = *model;
    }
    s.ocConfiguration =
        r.optionalRawEnum<EquipmentConfiguration>("ocConfiguration").value_or(s.ocConfiguration);
    s.mode = r.optionalRawEnum<BreathingMode>("mode").value_or(s.mode);
    number("bottomSetpoint", s.bottomSetpoint);
    number("decoSetpoint", s.decoSetpoint);
    flag("setpointByDepth", s.setpointByDepth);
    number("descentLowSetpoint", s.descentLowSetpoint);
    number("descentSwitchDepth", s.descentSwitchDepth);
    number("ascentLowSetpoint", s.ascentLowSetpoint);
    number("ascentSwitchDepth", s.ascentSwitchDepth);
    s.bailoutSAC = r.optionalNumber("bailoutSAC");
    number("bailoutDelayMinutes", s.bailoutDelayMinutes);
    number("bubbleCheckMin", s.bubbleCheckMin);
    number("bubbleCheckDepth", s.bubbleCheckDepth);
    s.bailoutLevel = r.optionalInteger("bailoutLevel").value_or(s.bailoutLevel);
    s.bailoutAfterMinutes = r.optionalNumber("bailoutAfterMinutes");
    if (const auto idText = r.optionalText("bailoutLostCylinderId")) {
        s.bailoutLostCylinderId = Uuid::parse(*idText);
        if (!s.bailoutLostCylinderId) {
            r.fail("bailoutLostCylinderId", "not an identifier \"" + excerpt(*idText) + "\"");
        }
    }
    number("descentRate", s.descentRate);
    number("ascentRate", s.ascentRate);
    number("finalAscentRate", s.finalAscentRate);
    number("lastStopDepth", s.lastStopDepth);
    number("stopIncrement", s.stopIncrement);
    number("decoSwitchPpO2", s.decoSwitchPpO2);
    number("bottomPpO2Max", s.bottomPpO2Max);
    number("sacBottom", s.sacBottom);
    number("sacDeco", s.sacDeco);
    number("reserveBar", s.reserveBar);
    flag("safetyStop", s.safetyStop);
    number("safetyStopMinutes", s.safetyStopMinutes);
    number("safetyStopDepth", s.safetyStopDepth);
    flag("o2Narcotic", s.o2Narcotic);
    number("endLimit", s.endLimit);
    flag("airBreaks", s.airBreaks);
    number("airBreakOnMinutes", s.airBreakOnMinutes);
    number("airBreakOffMinutes", s.airBreakOffMinutes);
    number("gasSwitchMinutes", s.gasSwitchMinutes);
    number("ccrO2Lpm", s.ccrO2Lpm);
    number("ccrDiluentLpm", s.ccrDiluentLpm);
    number("loopVolumeL", s.loopVolumeL);
    number("ccrO2CylinderL", s.ccrO2CylinderL);
    number("ccrO2CylinderBar", s.ccrO2CylinderBar);
    s.suit = r.optionalRawEnum<SuitType>("suit").value_or(s.suit);
    number("wetsuitMm", s.wetsuitMm);
    number("undersuitG", s.undersuitG);
    number("weightsKg", s.weightsKg);
    // The undersuit and gas-set members came and went between versions: unreadable means absent.
    s.undersuitKind = r.text("undersuitKind");
    s.undersuitName = r.text("undersuitName");
    s.gfsHigh = r.optionalInteger("gfsHigh");
    s.scr = nested<ScrSettings>(r, "scr", scrSettingsFromJson);
    s.ccrStopsAscentRate = r.optionalNumber("ccrStopsAscentRate");
    s.bailoutTurnPoint = r.optionalFlag("bailoutTurnPoint");
    s.bailoutExitMode = r.optionalText("bailoutExitMode");
    s.stopPadding = nestedList<StopPadding>(r, "stopPadding", stopPaddingFromJson);
    s.manualSetpoints = nestedList<ManualSetpoint>(r, "manualSetpoints", manualSetpointFromJson);
    s.gasSetDiluentMode = r.rawEnum<GasSelectionMode>("gasSetDiluentMode");
    s.gasSetGasMode = r.rawEnum<GasSelectionMode>("gasSetGasMode");
    s.gasSetProposed = r.flag("gasSetProposed");
    s.gasSetAgency = r.text("gasSetAgency");
    s.gasSetProgram = r.text("gasSetProgram");
    if (const auto* accepted = r.present("gasSetAccepted")) {
        try {
            s.gasSetAccepted = gasSetAcceptanceFromJson(*accepted);
        } catch (const DecodingError&) {
            s.gasSetAccepted.reset();
        }
    }
    s.sacBottomFactor = r.optionalNumber("sacBottomFactor");
    s.sacDecoFactor = r.optionalNumber("sacDecoFactor");
    s.sacBottomCalc = r.optionalNumber("sacBottomCalc");
    s.sacDecoCalc = r.optionalNumber("sacDecoCalc");
    // A record written before the rule had versions reads under the old rule.
    s.setSacRule(r.optionalInteger("sacRule").value_or(0));
    return s;
}

} // namespace ostrakel
