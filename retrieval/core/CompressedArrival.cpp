#include "retrieval/core/CompressedArrival.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "ulvport/core/FileReplace.h"

namespace {

constexpr std::size_t kPiece = 64 * 1024;

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    char piece[kPiece];
    while (in.read(piece, sizeof piece) || in.gcount() > 0) {
        bytes.insert(bytes.end(), piece, piece + in.gcount());
        if (bytes.size() > limit)
            return std::nullopt;
    }
    return bytes;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace

std::string CompressedNameOf(const std::string& file) { return file + ".gz"; }

std::optional<std::vector<std::uint8_t>> InflateGzip(std::span<const std::uint8_t> gzip, std::size_t limit)
{
    if (gzip.size() < 2 || gzip[0] != 0x1f || gzip[1] != 0x8b)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    std::size_t at = 0;
    // Members one after the other, as gzip itself reads them.
    while (at < gzip.size()) {
        z_stream z{};
        if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
            return std::nullopt;
        z.next_in = const_cast<Bytef*>(gzip.data() + at);
        z.avail_in = static_cast<uInt>(std::min<std::size_t>(gzip.size() - at, UINT32_MAX));
        int result = Z_OK;
        std::uint8_t piece[kPiece];
        while (result == Z_OK) {
            z.next_out = piece;
            z.avail_out = sizeof piece;
            result = inflate(&z, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END)
                break;
            const std::size_t made = sizeof piece - z.avail_out;
            if (out.size() + made > limit) {
                result = Z_MEM_ERROR;
                break;
            }
            out.insert(out.end(), piece, piece + made);
            if (result == Z_OK && made == 0 && z.avail_in == 0) {
                result = Z_BUF_ERROR;  // cut short
                break;
            }
        }
        const std::size_t used = static_cast<std::size_t>(z.next_in - (gzip.data() + at));
        inflateEnd(&z);
        if (result != Z_STREAM_END)
            return std::nullopt;
        at += used;
        // What follows a member is either another member or nothing.
        if (at < gzip.size() && (gzip.size() - at < 2 || gzip[at] != 0x1f || gzip[at + 1] != 0x8b))
            return std::nullopt;
    }
    return out;
}

ArrivalForm InflateArrival(const std::string& cacheDir, const std::string& file)
{
    const std::string compressed = cacheDir + "/" + CompressedNameOf(file);
    std::ifstream probe(compressed, std::ios::binary);
    if (!probe)
        return ArrivalForm::Plain;
    probe.close();
    const std::string target = cacheDir + "/" + file;
    const std::string temporary = target + ".inflating";
    std::optional<std::vector<std::uint8_t>> plain;
    if (std::optional<std::vector<std::uint8_t>> bytes = ReadFile(compressed, kMaxInflatedBytes))
        plain = InflateGzip(*bytes);
    std::remove(compressed.c_str());
    if (plain && WriteFile(temporary, *plain) && ulvport::ReplaceFileWith(temporary, target))
        return ArrivalForm::Inflated;
    std::remove(temporary.c_str());
    std::remove(target.c_str());
    return ArrivalForm::Damaged;
}
