// Pages that arrive gzipped (ulvagent -z): inflated into the cache file
// before anything reads it; damaged, cut or endless streams are refused and
// leave nothing behind.

#include <gtest/gtest.h>

#include <zlib.h>

#include "retrieval/core/CompressedArrival.h"
#include "tests/retrieval/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Gzip(const std::string& text)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes out(deflateBound(&z, text.size()) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string Page(std::size_t size)
{
    std::string page = "<html><body>";
    while (page.size() < size)
        page += "<p>The quick brown fox jumps over the lazy dog " + std::to_string(page.size()) + ".</p>\n";
    return page;
}

}  // namespace

TEST(CompressedArrival, GzipStreamsInflateOrAreRefused)
{
    const std::string page = Page(100000);
    const Bytes whole = Gzip(page);
    Bytes twoMembers = Gzip("first ");
    const Bytes second = Gzip("second");
    twoMembers.insert(twoMembers.end(), second.begin(), second.end());
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    Bytes damaged = whole;
    damaged[whole.size() / 2] ^= 0x55;
    Bytes trailingJunk = Gzip("page");
    trailingJunk.push_back('x');

    struct Case {
        const char* label;
        Bytes input;
        std::optional<std::string> expected;
    } cases[] = {
        {"a page", whole, page},
        {"two members", twoMembers, std::string("first second")},
        {"an empty page", Gzip(""), std::string()},
        {"cut short", cut, std::nullopt},
        {"damaged", damaged, std::nullopt},
        {"junk after the stream", trailingJunk, std::nullopt},
        {"plain text", Bytes{'<', 'h', 't', 'm', 'l', '>'}, std::nullopt},
        {"nothing", Bytes{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Bytes> out = InflateGzip(c.input);
        ASSERT_EQ(out.has_value(), c.expected.has_value()) << c.label;
        if (out) {
            EXPECT_EQ(Text(*out), *c.expected) << c.label;
        }
    }
}

TEST(CompressedArrival, AStreamThatInflatesPastTheLimitIsRefused)
{
    const Bytes bomb = Gzip(std::string(1 << 20, 'a'));  // about a kilobyte
    EXPECT_LT(bomb.size(), 2000u);
    EXPECT_FALSE(InflateGzip(bomb, (1 << 20) - 1).has_value());
    EXPECT_TRUE(InflateGzip(bomb, 1 << 20).has_value());
}

TEST(CompressedArrival, TheGzFileBecomesThePlainCacheFile)
{
    TempDir cache;
    const std::string page = Page(30000);
    const Bytes gz = Gzip(page);
    cache.Write("html1.htm.gz", Text(gz));
    EXPECT_EQ(InflateArrival(cache.path(), "html1.htm"), ArrivalForm::Inflated);
    EXPECT_EQ(cache.Read("html1.htm"), page);
    EXPECT_FALSE(cache.Has("html1.htm.gz"));

    cache.Write("plain.htm", "as sent");
    EXPECT_EQ(InflateArrival(cache.path(), "plain.htm"), ArrivalForm::Plain);
    EXPECT_EQ(cache.Read("plain.htm"), "as sent");

    cache.Write("bad.htm.gz", Text(Bytes(gz.begin(), gz.begin() + 40)));
    EXPECT_EQ(InflateArrival(cache.path(), "bad.htm"), ArrivalForm::Damaged);
    EXPECT_FALSE(cache.Has("bad.htm.gz"));
    EXPECT_FALSE(cache.Has("bad.htm"));
    EXPECT_FALSE(cache.Has("bad.htm.inflating"));
}
