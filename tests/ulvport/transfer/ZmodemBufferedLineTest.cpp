// Our sender on a slow line whose relays take in much more than the line
// carries (ssh, a tcp: relay): the receiver sees each byte only when the line
// rate lets it through, so the sender's waits for an answer count from then,
// not from when a frame went into the buffers. Simulated time, 10 ms a step.
#include <gtest/gtest.h>

#include <random>

#include "MemoryFileStore.h"
#include "ulvport/core/transfer/ZmodemDecoder.h"
#include "ulvport/core/transfer/ZmodemReceiver.h"
#include "ulvport/core/transfer/ZmodemSender.h"

using namespace ulvport;
using namespace ulvport::zmodem;
using ulvtest::MemoryFileStore;

namespace {

constexpr uint64_t kStepMs = 10;
// The comm object tops its queue up in these pieces while it holds less than the low-water mark.
constexpr size_t kQueueLowWater = 32 * 1024;
constexpr size_t kTakeChunk = 16 * 1024;
// The start of a binary ZEOF header with a 32-bit CRC ("*", ZDLE, 'C', type 11).
const std::string kZeofStart("*\x18" "C\x0b");

struct LineCase {
    const char* label;
    size_t fileBytes;
    size_t relayBytes;          // taken in by the relays at once
    uint32_t engineKnowsRate;   // the rate the engine is told (0: none)
    bool loseFirstZeof = false;
};

struct Outcome {
    int senderStatus = kTransferRunning;
    int receiverStatus = kTransferRunning;
    bool contentIntact = false;
    int zeofs = 0, zfins = 0;
    std::vector<uint64_t> zeofWrittenAt;
    uint64_t endedAt = 0;
};

// Counts the frames the sender writes, as a receiver would decode them.
class FrameCounter {
public:
    void See(const std::string& bytes, uint64_t now, Outcome& outcome)
    {
        for (char c : bytes) {
            DecoderEvent event = m_decoder.Feed(static_cast<uint8_t>(c));
            if (event.kind != DecoderEvent::Kind::Header)
                continue;
            if (event.header.type == ZEOF) {
                ++outcome.zeofs;
                outcome.zeofWrittenAt.push_back(now);
            } else if (event.header.type == ZFIN) {
                ++outcome.zfins;
            }
        }
    }

private:
    FrameDecoder m_decoder;
};

Outcome Upload(const LineCase& c, uint32_t lineRate = 960)
{
    MemoryFileStore source, target;
    std::mt19937 random(static_cast<uint32_t>(c.fileBytes));
    std::string content(c.fileBytes, '\0');
    for (char& byte : content)
        byte = static_cast<char>(random());
    source.files["up.bin"] = content;
    SenderOptions sendOptions;
    sendOptions.paths = {"up.bin"};
    sendOptions.timing.lineBytesPerSecond = c.engineKnowsRate;
    ZmodemSender sender(source, sendOptions, 0);
    ZmodemReceiver receiver(target, ReceiverOptions{}, 0);

    Outcome outcome;
    FrameCounter counter;
    // Written by the sender and not yet at the receiver: the relays' part
    // first, what waits in the comm object's queue after it.
    std::string inFlight;
    auto unsent = [&] { return inFlight.size() > c.relayBytes ? inFlight.size() - c.relayBytes : 0; };
    // Losing the first ZEOF: from its start, all the sender writes until it
    // falls silent (nothing follows a ZEOF before its answer).
    enum class Loss { None, Waiting, Losing, Done } loss = c.loseFirstZeof ? Loss::Waiting : Loss::None;
    double credit = 0;
    uint64_t now = 0;
    for (; now < 600000 && !(sender.Finished() && receiver.Finished()); now += kStepMs) {
        const size_t before = inFlight.size();
        while (unsent() < kQueueLowWater) {
            std::string chunk = sender.TakeOutput(kTakeChunk, now);
            if (chunk.empty())
                break;
            counter.See(chunk, now, outcome);
            inFlight += chunk;
        }
        size_t zeof = inFlight.find(kZeofStart, before < kZeofStart.size() ? 0 : before - kZeofStart.size());
        if (loss == Loss::Waiting && zeof != std::string::npos) {
            loss = Loss::Losing;
            inFlight.erase(zeof);
        } else if (loss == Loss::Losing) {
            loss = inFlight.size() > before ? Loss::Losing : Loss::Done;
            inFlight.erase(before);
        }
        sender.NoteUnsent(unsent(), now);
        credit = inFlight.empty() ? 0 : credit + lineRate * kStepMs / 1000.0;
        size_t carried = std::min(inFlight.size(), static_cast<size_t>(credit));
        credit -= static_cast<double>(carried);
        receiver.Receive(reinterpret_cast<const uint8_t*>(inFlight.data()), carried, now);
        inFlight.erase(0, carried);
        std::string answer = receiver.TakeOutput(65536, now);
        sender.Receive(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), now);
        sender.Tick(now);
        receiver.Tick(now);
    }
    outcome.senderStatus = sender.Status();
    outcome.receiverStatus = receiver.Status();
    outcome.contentIntact = target.files.count("up.bin") && target.files["up.bin"] == content;
    outcome.endedAt = now;
    return outcome;
}

} // namespace

TEST(ZmodemBufferedLine, UploadsEndWithOneEndOfFileAndOneGoodbye)
{
    const LineCase cases[] = {
        {"120 KB, relays hold 70 KB", 120000, 70000, 960},
        {"50 KB, relays hold 70 KB", 50000, 70000, 960},
        {"120 KB, only our queue holds it, rate not known", 120000, 0, 0},
    };
    for (const LineCase& c : cases) {
        Outcome o = Upload(c);
        EXPECT_EQ(o.senderStatus, kTransferSuccess) << c.label << " at " << o.endedAt << " ms";
        EXPECT_EQ(o.receiverStatus, kTransferSuccess) << c.label;
        EXPECT_TRUE(o.contentIntact) << c.label;
        EXPECT_EQ(o.zeofs, 1) << c.label;
        EXPECT_EQ(o.zfins, 1) << c.label;
    }
}

TEST(ZmodemBufferedLine, AnEndOfFileLostOnTheWayIsRepeatedOnceItCouldHaveBeenAnswered)
{
    const LineCase lost{"50 KB, first ZEOF lost", 50000, 70000, 960, true};
    Outcome o = Upload(lost);
    EXPECT_EQ(o.senderStatus, kTransferSuccess);
    EXPECT_EQ(o.receiverStatus, kTransferSuccess);
    EXPECT_TRUE(o.contentIntact);
    ASSERT_EQ(o.zeofs, 2);
    // The file's bytes took some 52 s to cross; the repeat came after that,
    // and well before the full reply timeout after it.
    EXPECT_GT(o.zeofWrittenAt[1], 50000u * 1000 / 960);
    EXPECT_LT(o.zeofWrittenAt[1], 50000u * 1000 / 960 * 11 / 10 + 10000);
}
