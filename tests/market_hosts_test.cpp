#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <optional>

#include "market/market_hosts.h"

// The sites as the user types them in the settings: which are sites, where their files lie and
// what the connectivity probe asks.
TEST(Sites, WhatTheUserTypesIsASiteOrRefused)
{
    struct Case { const char *typed; std::optional<QString> site; QString address, probe; };
    const Case cases[] = {
        {" 127.0.0.1:8470 ", "127.0.0.1:8470", "http://127.0.0.1:8470", "127.0.0.1:8470"},
        {"https://quotes.example", "https://quotes.example", "https://quotes.example", "quotes.example:443"},
        {"HTTPS://maker.example:8443/pelgrandix/", "HTTPS://maker.example:8443/pelgrandix/",
         "HTTPS://maker.example:8443/pelgrandix", "maker.example:8443"},
        {"http://[::1]:8470", "http://[::1]:8470", "http://[::1]:8470", "[::1]:8470"},
        {"ftp://quotes.example", std::nullopt, "", ""},
        {"quotes.example/opties", std::nullopt, "", ""},
        {"https://user:secret@quotes.example", std::nullopt, "", ""},
        {"https://quotes.example/?page=1", std::nullopt, "", ""},
        {"quotes .example", std::nullopt, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(SiteFromText(c.typed), c.site);
        if (c.site) {
            EXPECT_EQ(SiteAddress(*c.site), c.address);
            EXPECT_EQ(SiteProbeHost(*c.site), c.probe);
        }
    }
}
