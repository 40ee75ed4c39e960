#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <optional>

#include "market/market_hosts.h"
#include "support/program_state.h"
#include "support/scoped_env.h"

// The three sites as the user types them in the settings, and which one is in force.

TEST(Sites, WhatTheUserTypesIsASiteOrRefused)
{
    struct Case { const char *typed; std::optional<QString> site; QString address, probe; };
    const Case cases[] = {
        {"127.0.0.1:8470", "127.0.0.1:8470", "http://127.0.0.1:8470", "127.0.0.1:8470"},
        {"  quotes.example  ", "quotes.example", "http://quotes.example", "quotes.example"},
        {"https://quotes.example", "https://quotes.example", "https://quotes.example", "quotes.example:443"},
        {"HTTPS://maker.example:8443/pelgrandix/", "HTTPS://maker.example:8443/pelgrandix/",
         "HTTPS://maker.example:8443/pelgrandix", "maker.example:8443"},
        {"http://[::1]:8470", "http://[::1]:8470", "http://[::1]:8470", "[::1]:8470"},
        {"", "", "", ""},
        {"ftp://quotes.example", std::nullopt, "", ""},
        {"quotes.example/opties", std::nullopt, "", ""},
        {"https://", std::nullopt, "", ""},
        {"https://user:secret@quotes.example", std::nullopt, "", ""},
        {"https://quotes.example/?page=1", std::nullopt, "", ""},
        {"https://quotes.example/#top", std::nullopt, "", ""},
        {"quotes .example", std::nullopt, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(SiteFromText(c.typed), c.site);
        if (c.site && !c.site->isEmpty()) {
            EXPECT_EQ(SiteAddress(*c.site), c.address);
            EXPECT_EQ(SiteProbeHost(*c.site), c.probe);
        }
    }
}

TEST(Sites, TheEnvironmentGoesBeforeTheSettingWhichGoesBeforeTheDemoSite)
{
    const ProgramState state;
    ScopedEnv unset("PELGRANDIX_QUOTE_HOST", std::nullopt);
    EXPECT_EQ(QuoteHost(), "127.0.0.1:8470");
    Sites.optionSite = "https://quotes.example";
    EXPECT_EQ(QuoteHost(), "https://quotes.example");
    EXPECT_EQ(IndexHost(), "127.0.0.1:8470") << "each site has its own setting";
    const ScopedEnv set("PELGRANDIX_QUOTE_HOST", QByteArray(" 127.0.0.1:9999 "));
    EXPECT_EQ(QuoteHost(), "127.0.0.1:9999");
}
