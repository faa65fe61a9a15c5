// The dive sites screen's outside services pointed at one loopback stand-in.
#pragma once

#include "trevanor/sites/dive_sites_view.hpp"

#include "ostrakel/sites/network_watch.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "tests/fake_server/fake_place_services.hpp"

#include <memory>

namespace trevanor::tests {

/// Every public service at `server`, no launch query.
inline DiveSitesView::Setup loopbackSetup(const ostrakel::tests::FakePlaceServices& server) {
    DiveSitesView::Setup s;
    s.services.nominatim = server.base();
    s.services.overpass = {server.base() + "/api/interpreter"};
    s.services.wikidataQuery = server.base() + "/sparql";
    s.services.wikipedia = server.base() + "/{lang}";
    s.http = ostrakel::PlaceHttp::network(std::make_shared<ostrakel::CurlHttpClient>(), s.services,
                                          false);
    s.network = std::make_shared<ostrakel::NetworkWatch>();
    s.launchQuery = "";
    return s;
}

} // namespace trevanor::tests
