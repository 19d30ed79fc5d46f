#include "document/core/PageEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "document/core/CharacterReferences.h"
#include "document/core/HtmlLexical.h"

namespace {

constexpr std::size_t kPrescanBytes = 1024;

struct LabelGroup {
    std::string_view encoding;
    std::initializer_list<std::string_view> labels;
};

// The labels of the encodings read here, as the standard lists them (the
// Japanese, Korean and Chinese ones map to the iconv tables that match the
// standard's decoders).
const LabelGroup kLabelGroups[] = {
    {"UTF-8", {"utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "x-unicode20utf8"}},
    {"windows-1252",
     {"windows-1252", "iso-8859-1", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "latin1", "l1",
      "us-ascii", "ascii", "ansi_x3.4-1968", "cp1252", "x-cp1252", "cp819", "ibm819", "iso-ir-100", "csisolatin1"}},
    {"ISO-8859-2", {"iso-8859-2", "iso8859-2", "iso88592", "iso_8859-2", "latin2", "l2", "csisolatin2"}},
    {"ISO-8859-3", {"iso-8859-3", "iso8859-3", "iso88593", "iso_8859-3", "latin3", "l3", "csisolatin3"}},
    {"ISO-8859-4", {"iso-8859-4", "iso8859-4", "iso88594", "iso_8859-4", "latin4", "l4", "csisolatin4"}},
    {"ISO-8859-5", {"iso-8859-5", "iso8859-5", "iso88595", "iso_8859-5", "cyrillic", "csisolatincyrillic"}},
    {"ISO-8859-6", {"iso-8859-6", "iso8859-6", "iso88596", "iso_8859-6", "arabic", "csisolatinarabic"}},
    {"ISO-8859-7", {"iso-8859-7", "iso8859-7", "iso88597", "iso_8859-7", "greek", "greek8", "csisolatingreek"}},
    {"ISO-8859-8", {"iso-8859-8", "iso8859-8", "iso88598", "iso_8859-8", "iso-8859-8-i", "hebrew", "visual"}},
    {"ISO-8859-10", {"iso-8859-10", "iso8859-10", "iso885910", "latin6", "l6", "csisolatin6"}},
    {"ISO-8859-13", {"iso-8859-13", "iso8859-13", "iso885913"}},
    {"ISO-8859-14", {"iso-8859-14", "iso8859-14", "iso885914"}},
    {"ISO-8859-15", {"iso-8859-15", "iso8859-15", "iso885915", "iso_8859-15", "latin-9", "l9", "csisolatin9"}},
    {"ISO-8859-16", {"iso-8859-16"}},
    {"KOI8-R", {"koi8-r", "koi8r", "koi8", "koi", "koi8_r", "cskoi8r"}},
    {"KOI8-U", {"koi8-u", "koi8-ru"}},
    {"CP866", {"ibm866", "866", "cp866", "csibm866"}},
    {"CP874", {"windows-874", "tis-620", "iso-8859-11", "iso8859-11", "iso885911", "dos-874"}},
    {"CP1250", {"windows-1250", "cp1250", "x-cp1250"}},
    {"CP1251", {"windows-1251", "cp1251", "x-cp1251"}},
    {"CP1253", {"windows-1253", "cp1253", "x-cp1253"}},
    {"CP1254", {"windows-1254", "cp1254", "x-cp1254", "iso-8859-9", "iso8859-9", "iso88599", "latin5", "l5"}},
    {"CP1255", {"windows-1255", "cp1255", "x-cp1255"}},
    {"CP1256", {"windows-1256", "cp1256", "x-cp1256"}},
    {"CP1257", {"windows-1257", "cp1257", "x-cp1257"}},
    {"CP1258", {"windows-1258", "cp1258", "x-cp1258"}},
    {"MACINTOSH", {"macintosh", "mac", "x-mac-roman", "csmacintosh"}},
    {"MAC-CYRILLIC", {"x-mac-cyrillic", "x-mac-ukrainian"}},
    {"CP932", {"shift_jis", "shift-jis", "sjis", "ms_kanji", "ms932", "x-sjis", "windows-31j", "csshiftjis"}},
    {"EUC-JP", {"euc-jp", "x-euc-jp", "cseucpkdfmtjapanese"}},
    {"ISO-2022-JP", {"iso-2022-jp", "csiso2022jp"}},
    {"CP949", {"euc-kr", "ks_c_5601-1987", "ks_c_5601-1989", "ksc5601", "ksc_5601", "korean", "windows-949",
               "iso-ir-149", "cseuckr", "csksc56011987"}},
    {"GB18030", {"gb18030", "gbk", "gb2312", "gb_2312", "gb_2312-80", "chinese", "csgb2312", "csiso58gb231280",
                 "iso-ir-58", "x-gbk", "cp936"}},
    {"BIG5-HKSCS", {"big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5"}},
    {"UTF-16LE", {"utf-16le", "utf-16", "ucs-2", "unicode", "csunicode", "iso-10646-ucs-2", "unicodefeff"}},
    {"UTF-16BE", {"utf-16be", "unicodefffe"}},
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string Lowered(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

// One attribute of a tag at `p`: name (lower-cased) and value; false at the tag's end.
bool NextAttribute(std::string_view tag, std::size_t& p, std::string& name, std::string& value)
{
    while (p < tag.size() && (IsSpace(tag[p]) || tag[p] == '/'))
        ++p;
    if (p >= tag.size() || tag[p] == '>')
        return false;
    const std::size_t nameStart = p;
    while (p < tag.size() && !IsSpace(tag[p]) && tag[p] != '=' && tag[p] != '>' && tag[p] != '/')
        ++p;
    name = Lowered(tag.substr(nameStart, p - nameStart));
    value.clear();
    while (p < tag.size() && IsSpace(tag[p]))
        ++p;
    if (p >= tag.size() || tag[p] != '=')
        return true;
    ++p;
    while (p < tag.size() && IsSpace(tag[p]))
        ++p;
    if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const char quote = tag[p++];
        const std::size_t end = std::min(tag.find(quote, p), tag.size());
        value = tag.substr(p, end - p);
        p = end + 1;
    } else {
        const std::size_t start = p;
        while (p < tag.size() && !IsSpace(tag[p]) && tag[p] != '>')
            ++p;
        value = tag.substr(start, p - start);
    }
    return true;
}

// The charset named inside a Content-Type value: "text/html; charset=koi8-r".
std::string CharsetInContent(std::string_view content)
{
    const std::string lower = Lowered(content);
    const std::size_t at = lower.find("charset");
    if (at == std::string::npos)
        return {};
    std::size_t p = at + 7;
    while (p < lower.size() && IsSpace(lower[p]))
        ++p;
    if (p >= lower.size() || lower[p] != '=')
        return {};
    ++p;
    while (p < lower.size() && IsSpace(lower[p]))
        ++p;
    if (p < lower.size() && (lower[p] == '"' || lower[p] == '\'')) {
        const char quote = lower[p++];
        const std::size_t end = lower.find(quote, p);
        return end == std::string::npos ? std::string() : lower.substr(p, end - p);
    }
    const std::size_t start = p;
    while (p < lower.size() && !IsSpace(lower[p]) && lower[p] != ';')
        ++p;
    return lower.substr(start, p - start);
}

// The charset one <meta> tag (its text after "<meta") declares, or empty.
std::string CharsetOfMeta(std::string_view tag)
{
    std::string name, value, charset, content;
    bool contentType = false;
    for (std::size_t p = 0; NextAttribute(tag, p, name, value);) {
        if (name == "charset" && charset.empty())
            charset = std::string(Trimmed(value));
        else if (name == "http-equiv")
            contentType = Lowered(Trimmed(value)) == "content-type";
        else if (name == "content" && content.empty())
            content = value;
    }
    if (!charset.empty())
        return charset;
    return contentType ? CharsetInContent(content) : std::string();
}

void AppendReplacement(std::string& out) { out += "\xEF\xBF\xBD"; }

// Windows-1252: Latin-1 with printable characters in 0x80..0x9F.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string FromWindows1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80)
            out += byte;
        else
            AppendUtf8(out, c < 0xA0 ? kCp1252High[c - 0x80] : c);
    }
    return out;
}

// Converts with iconv; every byte it cannot read becomes U+FFFD. Empty
// `ok` when iconv does not know the encoding.
std::string ConvertWithIconv(std::string_view bytes, const std::string& encoding, bool& ok)
{
    iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    ok = cd != reinterpret_cast<iconv_t>(-1);
    if (!ok)
        return {};
    std::string out;
    out.reserve(bytes.size() * 2 + 16);
    char chunk[4096];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* dst = chunk;
        std::size_t dstLeft = sizeof chunk;
        const std::size_t result = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(chunk, static_cast<std::size_t>(dst - chunk));
        if (result != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // A byte that starts no character (EILSEQ), or a character cut off by the end (EINVAL).
        AppendReplacement(out);
        if (errno == EINVAL) {
            break;
        }
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = chunk;
    std::size_t dstLeft = sizeof chunk;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);  // the shift sequence that ends a stateful encoding
    out.append(chunk, static_cast<std::size_t>(dst - chunk));
    iconv_close(cd);
    return out;
}

std::size_t Utf8Length(std::string_view s, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(s[pos]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (pos + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[pos + k]);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

// UTF-8 with every malformed byte as U+FFFD.
std::string RepairedUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + 16);
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = Utf8Length(bytes, pos);
        if (length == 0) {
            AppendReplacement(out);
            ++pos;
        } else {
            out.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

bool IsAscii(std::string_view bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool IsAsciiCompatible(std::string_view encoding)
{
    return encoding != "ISO-2022-JP" && encoding != "UTF-16LE" && encoding != "UTF-16BE";
}

struct ByteOrderMark {
    std::string_view bytes;
    std::string_view encoding;
};
constexpr ByteOrderMark kByteOrderMarks[] = {
    {"\xEF\xBB\xBF", "UTF-8"}, {"\xFF\xFE", "UTF-16LE"}, {"\xFE\xFF", "UTF-16BE"}};

} // namespace

std::string EncodingForLabel(std::string_view label)
{
    const std::string lower = Lowered(Trimmed(label));
    for (const LabelGroup& group : kLabelGroups) {
        for (const std::string_view l : group.labels) {
            if (l == lower)
                return std::string(group.encoding);
        }
    }
    return {};
}

std::string DeclaredCharset(std::string_view bytes)
{
    const std::string_view head = bytes.substr(0, std::min(bytes.size(), kPrescanBytes));
    for (std::size_t p = head.find('<'); p != std::string_view::npos; p = head.find('<', p + 1)) {
        if (head.substr(p, 4) == "<!--") {
            const std::size_t end = head.find("-->", p + 4);
            if (end == std::string_view::npos)
                return {};
            p = end + 2;
            continue;
        }
        if (p + 6 > head.size() || Lowered(head.substr(p + 1, 4)) != "meta" ||
            !(IsSpace(head[p + 5]) || head[p + 5] == '/'))
            continue;
        const std::size_t close = std::min(head.find('>', p), head.size());
        const std::string charset = CharsetOfMeta(head.substr(p + 5, close - p - 5));
        if (!charset.empty())
            return charset;
    }
    return {};
}

bool IsValidUtf8Text(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        // Plain ASCII 32 bytes at a time: most pages are mostly ASCII.
        while (pos + 32 <= bytes.size()) {
            std::uint64_t words[4];
            std::memcpy(words, bytes.data() + pos, 32);
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) != 0)
                break;
            pos += 32;
        }
        if (pos + 8 <= bytes.size()) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + pos, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                pos += 8;
                continue;
            }
        }
        if (pos >= bytes.size())
            break;
        const std::size_t length = Utf8Length(bytes, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

PageText DecodePageText(std::string_view bytes)
{
    PageText page;
    std::string encoding;
    for (const ByteOrderMark& bom : kByteOrderMarks) {
        if (bytes.substr(0, bom.bytes.size()) == bom.bytes) {
            encoding = bom.encoding;
            bytes.remove_prefix(bom.bytes.size());
            break;
        }
    }
    if (encoding.empty()) {
        encoding = EncodingForLabel(DeclaredCharset(bytes));
        // A page that declares UTF-16 in ASCII bytes is not UTF-16.
        if (encoding == "UTF-16LE" || encoding == "UTF-16BE")
            encoding = "UTF-8";
    }
    const bool valid = IsValidUtf8Text(bytes);
    if (encoding.empty())
        encoding = valid ? "UTF-8" : "windows-1252";
    page.encoding = encoding;
    page.own = bytes;
    if (encoding == "UTF-8" && valid)
        return page;
    // ASCII reads the same in every other encoding here but three.
    if (encoding != "UTF-8" && IsAsciiCompatible(encoding) && IsAscii(bytes))
        return page;
    page.isConverted = true;
    if (encoding == "UTF-8") {
        page.converted = RepairedUtf8(bytes);
    } else if (encoding == "windows-1252") {
        page.converted = FromWindows1252(bytes);
    } else {
        bool known = false;
        page.converted = ConvertWithIconv(bytes, encoding, known);
        if (!known) {
            page.encoding = "windows-1252";
            page.converted = FromWindows1252(bytes);
        }
    }
    return page;
}
