// The built-in agency gas standards: agency-wide rules, training programmes and citations.
#include "ostrakel/gas/gas_agency_data.hpp"

#include <string>
#include <utility>

namespace ostrakel::GasAgencyData {

namespace {

AgencySource withSection(AgencySource source, std::string section) {
    source.section = std::move(section);
    return source;
}

const AgencySource& tdiStandards() {
    static const AgencySource source{"TDI Standards and Procedures, Part 2: Diver Standards",
                                     "Version 0126", "https://www.tdisdi.com/", "",
                                     std::string(readOn)};
    return source;
}

AgencySource tdi(std::string section) {
    return withSection(tdiStandards(), std::move(section));
}

AgencySource gue(std::string section) {
    return withSection(gueStandards(), std::move(section));
}

AgencySource padiCourse(std::string_view name) {
    return AgencySource{"PADI — " + std::string(name), "course page (no edition printed)",
                        "https://www.padi.com/", "", std::string(readOn)};
}

AgencyRule rule(RuleKind kind, AgencySource source, double value, std::string note = {},
                std::string scope = std::string(AgencyRule::scopeAll)) {
    return AgencyRule{kind, std::move(source), value,           std::nullopt,
                      {},   std::move(note),   std::move(scope)};
}

AgencyProgram program(std::string id, GasAgency agency, std::string name, bool ccr,
                      std::vector<AgencyRule> rules) {
    return AgencyProgram{std::move(id), agency, std::move(name), ccr, std::move(rules)};
}

/// An IANTD programme limited by depth alone.
AgencyProgram iantdDepth(std::string id, std::string name, bool ccr, double depthM,
                         std::string_view slug, std::string_view page) {
    return program(std::move(id), GasAgency::iantd, std::move(name), ccr,
                   {rule(RuleKind::maxDepth, iantd(slug, page), depthM)});
}

AgencyProgram gueDepth(std::string id, std::string name, bool ccr, double depthM,
                       std::string section) {
    return program(std::move(id), GasAgency::gue, std::move(name), ccr,
                   {rule(RuleKind::maxDepth, gue(std::move(section)), depthM)});
}

AgencyProgram padiDepth(std::string id, std::string name, bool ccr, double depthM) {
    auto source = padiCourse(name);
    return program(std::move(id), GasAgency::padi, std::move(name), ccr,
                   {rule(RuleKind::maxDepth, std::move(source), depthM)});
}

std::vector<AgencyProgram> buildPrograms() {
    constexpr std::string_view nitrogenOnly = "O₂ narcotic not stated — checked on nitrogen only";
    std::vector<AgencyProgram> list;
    list.push_back(
        program("tdi.decoProcedures", GasAgency::tdi, "Decompression Procedures", false,
                {rule(RuleKind::maxDepth, tdi("8. Decompression Procedures Diver, p. 38"), 45)}));
    list.push_back(program("tdi.extendedRange", GasAgency::tdi, "Extended Range", false,
                           {rule(RuleKind::maxDepth, tdi("9. Extended Range Diver, p. 52"), 55)}));
    list.push_back(
        program("tdi.helitrox", GasAgency::tdi, "Helitrox", false,
                {rule(RuleKind::maxDepth, tdi("10. Helitrox Diver"), 45),
                 rule(RuleKind::minFO2, tdi("10. Helitrox Diver, p. 55"), 0.2, "21 % (± 1 %)"),
                 rule(RuleKind::maxFHe, tdi("10. Helitrox Diver, p. 55"), 0.4, "35 % (± 5 %)")}));
    list.push_back(program(
        "tdi.trimix", GasAgency::tdi, "Trimix", false,
        {rule(RuleKind::maxDepth, tdi("12. Trimix Diver, p. 71"), 60),
         rule(RuleKind::minFO2, tdi("12. Trimix Diver, p. 71"), 0.18),
         rule(RuleKind::reserve, tdi("12. Trimix Diver, p. 73"), 2.0 / 3.0,
              "cylinder volume should contain a minimum of 1.5 times the gas required for the "
              "planned decompression",
              std::string(AgencyRule::scopeDeco))}));
    list.push_back(program("tdi.advancedTrimix", GasAgency::tdi, "Advanced Trimix", false,
                           {rule(RuleKind::maxDepth, tdi("13. Advanced Trimix Diver, p. 79"), 100),
                            rule(RuleKind::end, tdi("13. Advanced Trimix Diver, p. 80"), 30,
                                 "on all trimix dives; " + std::string(nitrogenOnly))}));
    list.push_back(program(
        "tdi.ccrHelitrox", GasAgency::tdi, "Helitrox Diluent CCR", true,
        tdiCcr("32. Helitrox Diluent Closed Circuit Rebreather Diver", 213, 45, false, false)));
    list.push_back(
        program("tdi.ccrMixedGas", GasAgency::tdi, "Mixed Gas CCR", true,
                tdiCcr("33. Mixed Gas Closed Circuit Rebreather Diver", 223, 60, true, false)));
    list.push_back(
        program("tdi.ccrAdvancedMixedGas", GasAgency::tdi, "Advanced Mixed Gas CCR", true,
                tdiCcr("34. Advanced Mixed Gas Closed Circuit Rebreather", 233, 100, true, true)));

    list.push_back(iantdDepth("iantd.technical", "Technical Diver", false, 55,
                              "iantd-technical-diver-program", "Technical Diver"));
    list.push_back(iantdDepth("iantd.normoxicTrimix", "Normoxic Trimix", false, 60,
                              "iantd-normoxic-trimix-diver-program", "Normoxic Trimix Diver"));
    list.push_back(iantdDepth("iantd.normoxicTrimixPlus", "Normoxic Trimix Plus", false, 75,
                              "iantd-normoxic-trimix-plus-diver-program",
                              "Normoxic Trimix Plus Diver"));
    list.push_back(iantdDepth("iantd.trimix", "Trimix", false, 100, "iantd-trimix-diver-program",
                              "Trimix Diver"));
    list.push_back(iantdDepth("iantd.expeditionTrimix", "Expedition Trimix", false, 120,
                              "iantd-expedition-trimix-diver-program", "Expedition Trimix Diver"));
    {
        const auto page = iantd("iantd-advanced-recreational-trimix-diver-program",
                                "Advanced Recreational Trimix Diver");
        list.push_back(program("iantd.advRecTrimix", GasAgency::iantd,
                               "Advanced Recreational Trimix", false,
                               {rule(RuleKind::maxDepth, page, 45),
                                rule(RuleKind::end, page, 30, std::string(nitrogenOnly))}));
    }
    {
        const auto page = iantd("iantd-advanced-recreational-trimix-plus-diver-program",
                                "Advanced Recreational Trimix Plus Diver");
        list.push_back(program("iantd.advRecTrimixPlus", GasAgency::iantd,
                               "Advanced Recreational Trimix Plus", false,
                               {rule(RuleKind::maxDepth, page, 51),
                                rule(RuleKind::end, page, 30, std::string(nitrogenOnly)),
                                rule(RuleKind::decoPpO2, page, 1.6)}));
    }
    list.push_back(iantdDepth("iantd.ccrNormoxicTrimix", "CCR Normoxic Trimix", true, 60,
                              "iantd-ccr-normoxic-trimix-diver-program",
                              "CCR Normoxic Trimix Diver"));
    {
        const auto page =
            iantd("iantd-ccr-normoxic-trimix-plus-diver-program", "CCR Normoxic Trimix Plus Diver");
        list.push_back(program(
            "iantd.ccrNormoxicTrimixPlus", GasAgency::iantd, "CCR Normoxic Trimix Plus", true,
            {rule(RuleKind::maxDepth, page, 70), rule(RuleKind::setpoint, page, 1.3)}));
    }
    list.push_back(iantdDepth("iantd.ccrTrimix", "CCR Trimix", true, 100,
                              "iantd-ccr-trimix-diver-program", "CCR Trimix Diver"));
    list.push_back(iantdDepth("iantd.ccrExpeditionTrimix", "CCR Expedition Trimix", true, 120,
                              "iantd-ccr-expedition-trimix-diver-program",
                              "CCR Expedition Trimix Diver"));

    list.push_back(gueDepth("gue.techFundamentals", "Technical Fundamentals", false, 30,
                            "Technical Fundamentals, p. 65"));
    list.push_back(gueDepth("gue.tech1", "Tech 1", false, 51, "Technical Diver Level 1, p. 68"));
    list.push_back(gueDepth("gue.tech2", "Tech 2", false, 75, "Technical Diver Level 2, p. 71"));
    list.push_back(
        gueDepth("gue.ccr1", "CCR Tech 1", true, 51, "CCR Technical Diver Level 1, p. 83"));
    list.push_back(
        gueDepth("gue.ccr2", "CCR Tech 2", true, 75, "CCR Technical Diver Level 2, p. 89"));

    {
        const auto page = padiCourse("Tec 40");
        list.push_back(
            program("padi.tec40", GasAgency::padi, "Tec 40", false,
                    {rule(RuleKind::maxDepth, page, 40), rule(RuleKind::maxDecoFO2, page, 0.5)}));
    }
    list.push_back(padiDepth("padi.tec45", "Tec 45", false, 45));
    list.push_back(padiDepth("padi.tec50", "Tec 50", false, 50));
    list.push_back(padiDepth("padi.tecTrimix65", "Tec Trimix 65", false, 65));
    list.push_back(padiDepth("padi.tecTrimix", "Tec Trimix", false, 90));
    list.push_back(padiDepth("padi.tec100ccr", "Tec 100 CCR", true, 100));
    return list;
}

} // namespace

const AgencySource& gueStandards() {
    static const AgencySource source{"GUE General Training Standards, Policies, and Procedures",
                                     "Version 10.4 (© 2026)", "https://www.gue.com/",
                                     "§2.2 General Diving Standards", std::string(readOn)};
    return source;
}

const AgencySource& padiPractices() {
    static const AgencySource source{
        "PADI Standard Safe Technical Diving Practices Statement of Understanding",
        "Product No. 10517 (10/11), Version 1.0 © PADI 2011", "https://www.padi.com/",
        "items 6, 10", std::string(readOn)};
    return source;
}

AgencySource iantd(std::string_view slug, std::string_view pageName) {
    return AgencySource{"IANTD — " + std::string(pageName) + ", Program Specifications",
                        "program page (no edition printed)",
                        "https://www.iantd.com/" + std::string(slug) + "/", "",
                        std::string(readOn)};
}

std::vector<AgencyRule> tdiCcr(std::string_view section, std::int64_t page, double depthM,
                               bool mixed, bool advanced) {
    const AgencySource source =
        tdi(std::string(section) + ", course limits, p. " + std::to_string(page));
    std::vector<AgencyRule> rules{
        rule(RuleKind::maxDepth, source, depthM),
        rule(RuleKind::setpoint, source, 1.3),
        rule(RuleKind::bottomPpO2, source, 1.6, "open-circuit bailout at the maximum depth"),
        rule(RuleKind::diluentPpO2, source, 1.1),
    };
    if (mixed) {
        rules.push_back(rule(RuleKind::end, source, 30));
        rules.push_back(rule(RuleKind::density, source, 6.3));
    }
    if (advanced) {
        rules.push_back(
            rule(RuleKind::minFO2, source, 0.05, {}, std::string(AgencyRule::scopeBailout)));
    }
    return rules;
}

const std::map<GasAgency, std::vector<AgencyRule>>& agencyRules() {
    static const std::map<GasAgency, std::vector<AgencyRule>> table = [] {
        std::map<GasAgency, std::vector<AgencyRule>> rules;
        AgencyRule gueEnd =
            rule(RuleKind::end, gue("§2.2b"), 30, "helium the only non-narcotic component");
        gueEnd.o2Narcotic = true;
        rules[GasAgency::gue] = {
            rule(RuleKind::bottomPpO2, gue("§2.2a"), 1.4, "working phase"),
            rule(RuleKind::decoPpO2, gue("§2.2a"), 1.6, "resting phase"),
            std::move(gueEnd),
        };
        const AgencySource item6 = withSection(padiPractices(), "item 6");
        rules[GasAgency::padi] = {
            rule(RuleKind::bottomPpO2, item6, 1.4, "general open-circuit diving"),
            rule(RuleKind::setpoint, item6, 1.3, "general rebreather diving"),
            rule(RuleKind::decoPpO2, item6, 1.6, "never above 1.6"),
        };
        return rules;
    }();
    return table;
}

const std::vector<AgencyProgram>& programs() {
    static const std::vector<AgencyProgram> list = buildPrograms();
    return list;
}

} // namespace ostrakel::GasAgencyData
