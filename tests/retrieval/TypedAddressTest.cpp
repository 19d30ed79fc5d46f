#include <gtest/gtest.h>

#include "retrieval/core/TypedAddress.h"

namespace {

struct TypedCase {
    const char* typed;
    const char* address;
    const char* fragment;
};

class TypedAddressTable : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedAddressTable, GivesThePageToOpenAndTheTargetToScrollTo)
{
    const TypedAddress result = ReadTypedAddress(GetParam().typed);
    EXPECT_TRUE(result.page.accepted) << result.page.refusal;
    EXPECT_EQ(result.page.address, GetParam().address);
    EXPECT_EQ(result.fragment, GetParam().fragment);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedAddressTable,
    ::testing::Values(
        TypedCase{"www.example.org/x", "http://www.example.org/x", ""},
        TypedCase{"example.org", "http://example.org", ""},
        TypedCase{"localhost:8080/x", "http://localhost:8080/x", ""},
        TypedCase{"127.0.0.1:8080/a/../b.htm", "http://127.0.0.1:8080/b.htm", ""},
        TypedCase{"  example.org/p.htm  ", "http://example.org/p.htm", ""},
        TypedCase{"example.org/p.htm#part2", "http://example.org/p.htm", "part2"},
        TypedCase{"http://h/p.htm#Top", "http://h/p.htm", "Top"},
        TypedCase{"http://h/p.htm#", "http://h/p.htm", ""},
        TypedCase{"HTTP://H/x", "HTTP://H/x", ""},
        TypedCase{"ftp://h/f.txt", "ftp://h/f.txt", ""},
        TypedCase{"file:///tmp/page.htm#a", "file:///tmp/page.htm", "a"},
        // Not a host: kept as typed, for NormalizeAddress to judge.
        TypedCase{"mailto:me@example.org", "mailto:me@example.org", ""},
        TypedCase{"host:port/x", "host:port/x", ""},
        TypedCase{"example.org?q=a#b", "http://example.org?q=a", "b"}));

TEST(TypedAddress, TheShellSafeFormStillAppliesToABareHost)
{
    const TypedAddress result = ReadTypedAddress("example.org/$(reboot)\"x");
    ASSERT_TRUE(result.page.accepted);
    EXPECT_EQ(result.page.address.find('$'), std::string::npos);
    EXPECT_EQ(result.page.address.find('"'), std::string::npos);
    EXPECT_EQ(result.page.address.rfind("http://example.org/", 0), 0u);
}

TEST(TypedAddress, WhatCannotBeFetchedIsStillRefused)
{
    EXPECT_FALSE(ReadTypedAddress("-cfg=/tmp/x").page.accepted);
    // Its shell-safe form grows past the longest address.
    EXPECT_FALSE(ReadTypedAddress("example.org/" + std::string(100, '!')).page.accepted);
    EXPECT_FALSE(ReadTypedAddress("").page.accepted);
}

} // namespace
