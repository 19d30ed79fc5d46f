#include "display/core/dib/CPageDibFile.h"

#include <algorithm>
#include <fstream>

namespace {

// Reads up to `count` bytes in transfer-sized pieces; stops early at the end
// of the stream, so a file that shrank gives what it still has.
std::vector<std::uint8_t> ReadPieces(std::istream& in, std::size_t count)
{
    std::vector<std::uint8_t> bytes(count);
    std::size_t done = 0;
    while (done < count && in) {
        const std::size_t piece = std::min(kDibTransferPiece, count - done);
        in.read(reinterpret_cast<char*>(bytes.data() + done), static_cast<std::streamsize>(piece));
        done += static_cast<std::size_t>(in.gcount());
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace

bool CPageDibFile::TakeBits(std::vector<std::uint8_t> bits, std::uint64_t totalSize)
{
    // Anything shorter than an info header cannot be drawn or even sized.
    if (bits.size() < kDibInfoHeaderBytes)
        return false;
    m_colourCap = totalSize > 54 ? static_cast<std::int32_t>((totalSize - 54) / 4) : 0;
    PageDibData& body = Body();
    body.bits = std::move(bits);
    body.rowSize = DibRowBytes(*ParseDibInfo(body.bits));
    return true;
}

bool CPageDibFile::ReadFrom(std::istream& in)
{
    if (!in)
        return false;
    if (HasBits())
        Release();
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (!in || length < static_cast<std::streamoff>(kDibFileHeaderBytes)
        || static_cast<std::uint64_t>(length) > kDibMaxFileBytes)
        return false;
    std::uint8_t header[kDibFileHeaderBytes];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    m_fileHeader = ParseFileHeader(header).value_or(BitmapFileHeader{});
    if (m_fileHeader.type != kDibFileType)
        return false;
    // The file's own length counts here, not the header's size field.
    const std::size_t rest = static_cast<std::size_t>(length) - kDibFileHeaderBytes;
    return TakeBits(ReadPieces(in, rest), static_cast<std::uint64_t>(length));
}

bool CPageDibFile::LoadFile(const char* path)
{
    if (HasBits())
        Release();
    if (path == nullptr)
        return false;
    std::ifstream in(path, std::ios::binary);
    return ReadFrom(in);
}

int CPageDibFile::ColourCount() const
{
    const int fromOffset = (static_cast<int>(m_fileHeader.offBits & 0xFFFF) - 54) / 4;
    return std::max(0, std::min(m_colourCap, fromOffset));
}

bool LoadFromMemory(std::unique_ptr<BmpFileImage> source, CPageDibFile& bitmap)
{
    if (bitmap.HasBits())
        bitmap.Release();
    if (!source)
        return false;
    const BmpFileImage& file = *source;
    const std::optional<BitmapFileHeader> header = ParseFileHeader(file);
    if (!header)
        return false;
    bitmap.m_fileHeader = *header;
    if (bitmap.m_fileHeader.type != kDibFileType)
        return false;
    // The header's size says how much is the bitmap; never more than there is.
    const std::size_t total = std::min<std::size_t>(bitmap.m_fileHeader.size, file.size());
    if (total > kDibMaxFileBytes || total < kDibFileHeaderBytes)
        return false;
    std::vector<std::uint8_t> bits(file.begin() + kDibFileHeaderBytes, file.begin() + static_cast<std::ptrdiff_t>(total));
    source.reset();  // the converter's image is freed as soon as it is copied
    return bitmap.TakeBits(std::move(bits), total);
}
