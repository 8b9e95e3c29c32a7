/*
 * Checks two address functions without a network: the filter that says whether an address may be
 * fetched, and the resolver that turns a redirect's target into a full address. Both run through
 * tables of cases, and a failing case prints its input. An empty answer from the resolver means
 * that the target is refused.
 */
#include "update/AddressPolicy.h"

#include <gtest/gtest.h>

TEST (UpdateAddresses, OnlyHttpsAndLoopbackHttpForTests)
{
    struct Case
    {
        const char* address;
        bool withLoopback;
        bool withoutLoopback;
    };
    const Case cases[] = {
        { "https://updates.example.com/v1/version?product=bras-mote", true, true },
        { "HTTPS://Downloads.Example.com:8443/a.exe", true, true },
        { "http://127.0.0.1:8080/a.exe", true, false },
        { "http://localhost:8080/a.exe", false, false },
        { "http://updates.example.com/a.exe", false, false },
        { "file:///etc/passwd", false, false },
        { "ftp://example.com/a.exe", false, false },
        { "javascript:alert(1)", false, false },
        { "https://example.com@evil.test/a.exe", false, false },
        { "https://evil.test/a.exe\" ; rm -rf ~", false, false },
        { "https://evil.test/$(id).exe", true, true }, // harmless: never given to a shell
        { "https://evil.test/`id`.exe", false, false },
        { "https://evil.test/a.exe\nInjected: 1", false, false },
        { "https://:443/a.exe", false, false },
        { "https://host:99999/a.exe", false, false },
        { "https://[::1]/a.exe", false, false },
        { "", false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (xelto::isAllowedAddress (c.address, true), c.withLoopback) << c.address;
        EXPECT_EQ (xelto::isAllowedAddress (c.address, false), c.withoutLoopback) << c.address;
    }
}

TEST (UpdateAddresses, RedirectTargets)
{
    struct Case
    {
        const char* from;
        const char* location;
        // Expected full address, or empty when the redirect must not be followed.
        const char* to;
    };
    const Case cases[] = {
        { "https://a.test/x/y.exe?k=1", "/z.exe", "https://a.test/z.exe" },
        { "https://a.test:8443/x", " https://b.test/c.exe ", "https://b.test/c.exe" },
        { "https://a.test/x", "z.exe", "" },
        { "https://a.test/x", "//b.test/c.exe", "" },
        { "https://a.test/x", "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (xelto::resolveRedirect (c.from, c.location), juce::String (c.to)) << c.location;
}
