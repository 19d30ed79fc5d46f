#include "ulvport/core/transfer/ZmodemReceiver.h"

#include "ulvport/core/transfer/FileNameSafety.h"
#include "ulvport/core/transfer/ZmodemFileInfo.h"

namespace ulvport::zmodem {
namespace {

constexpr uint64_t kFirstHeaderGraceMs = 2000;
constexpr uint8_t kReceiverFlags = CANFDX | CANOVIO | CANFC32;
constexpr uint64_t kQuietNudgeMs = 2000;
// A sender that waits for our ZRINIT goes quiet after its ZRQINIT; one that
// gave up (sz on a missing file) goes on with an error text and exits. We
// answer only after a short quiet spell, so no ZRINIT is typed into a shell.
constexpr uint64_t kAnswerQuietMs = 30;
constexpr uint64_t kSenderGaveUpMs = 500;

} // namespace

ZmodemReceiver::ZmodemReceiver(FileStore& files, const ReceiverOptions& options, uint64_t nowMs)
    : ZmodemSession(options.timing, nowMs), m_files(files), m_options(options),
      m_initPending(options.zdleAlreadySeen)
{
    if (options.zdleAlreadySeen) {
        // The sender's ZRQINIT is under way: answer it rather than talk across it.
        m_decoder.StartAfterZdle();
        ArmDeadline(kFirstHeaderGraceMs);
    } else {
        SendInit();
    }
}

ZmodemReceiver::~ZmodemReceiver()
{
    if (m_fileOpen)
        m_files.EndWrite(false);
}

void ZmodemReceiver::SendInit()
{
    GoodFrame();
    m_initPending = false;
    Header init = Header::WithFlags(ZRINIT, kReceiverFlags);
    init.bytes[0] = static_cast<uint8_t>(m_options.bufferSize);
    init.bytes[1] = static_cast<uint8_t>(m_options.bufferSize >> 8);
    m_encoder.AppendHexHeader(m_output, init);
}

void ZmodemReceiver::RequestPosition()
{
    GoodFrame();
    m_decoder.ExpectSubpackets(false);
    m_state = State::WaitData;
    SendHex(ZRPOS, static_cast<uint32_t>(m_position));
}

size_t ZmodemReceiver::Receive(const uint8_t* data, size_t count, uint64_t nowMs)
{
    m_now = nowMs;
    NoteReceived(count);
    size_t used = 0;
    while (used < count && !m_finished) {
        uint8_t byte = data[used];
        if (m_state == State::AwaitOO) {
            // The end of the sender's ZFIN header may come first.
            uint8_t low = byte & 0x7F;
            if (m_oCount == 0 && (low == '\r' || low == '\n' || low == XON)) {
                ++used;
                continue;
            }
            if (byte != 'O') {
                Finish(GoodbyeStatus());
                break;
            }
            ++used;
            if (++m_oCount == 2)
                Finish(GoodbyeStatus());
            continue;
        }
        if (size_t plain = m_decoder.TakePlainData(data + used, count - used)) {
            NoteByte(data[used]);
            used += plain;
            continue;
        }
        ++used;
        NoteByte(byte);
        DecoderEvent event = m_decoder.Feed(byte);
        if (event.kind != DecoderEvent::Kind::None)
            OnEvent(event);
        else if (m_answerOwed)
            NoteHuntedByte(byte);
    }
    EndAfterAnsweredZfin();
    return used;
}

// Once ZFIN is answered every file is whole and the session is over: the
// receiver ends with the bytes at hand rather than wait for an "OO" that
// sz's exit flush may have thrown away. What is still due of it is told to
// the caller, who reads the line next.
void ZmodemReceiver::EndAfterAnsweredZfin()
{
    if (m_finished || m_state != State::AwaitOO)
        return;
    m_goodbyeLettersDue = 2 - m_oCount;
    Finish(GoodbyeStatus());
}

void ZmodemReceiver::OnEvent(const DecoderEvent& event)
{
    switch (event.kind) {
    case DecoderEvent::Kind::Header:
        GoodFrame();
        OnHeader(event.header);
        break;
    case DecoderEvent::Kind::Subpacket:
        GoodFrame();
        OnSubpacket(event);
        break;
    case DecoderEvent::Kind::BadHeader:
        OnBadFrame("Bad header");
        break;
    case DecoderEvent::Kind::BadSubpacket:
        OnBadFrame("Bad data subpacket");
        break;
    case DecoderEvent::Kind::Cancel:
        m_progress.lastError = "Cancelled by the sender";
        Finish(kTransferRemoteCancelled);
        break;
    case DecoderEvent::Kind::None:
        break;
    }
}

void ZmodemReceiver::NoteHuntedByte(uint8_t byte)
{
    uint8_t low = byte & 0x7F;
    bool framing = low == XON || low == XOFF || low == '\r' || low == '\n' || low == ZPAD || byte == ZDLE;
    if (m_decoder.Hunting() && !framing)
        m_textAfterRequest = true;
}

void ZmodemReceiver::OnBadFrame(const char* what)
{
    if (!CountError(what))
        return;
    AskAgain(/*initEvenIfPending=*/false);
}

// Asks the sender again for what this state waits on: our init, the file
// information (a NAK), or the data from the last good position.
void ZmodemReceiver::AskAgain(bool initEvenIfPending)
{
    switch (m_state) {
    case State::WaitSender:
        if (initEvenIfPending || !m_initPending)
            SendInit();
        break;
    case State::FileInfo:
    case State::SinitData:
        m_state = State::WaitSender;
        SendHex(ZNAK, 0);
        break;
    case State::WaitData:
    case State::InData:
        RequestPosition();
        break;
    case State::AwaitOO:
        break;
    }
}

void ZmodemReceiver::OnHeader(const Header& header)
{
    Activity();
    m_answerOwed = false;
    switch (header.type) {
    case ZRQINIT:
        if (m_state == State::WaitSender || m_state == State::FileInfo) {
            m_initPending = false;
            m_answerOwed = true;
            m_textAfterRequest = false;
        }
        m_state = State::WaitSender;
        m_decoder.ExpectSubpackets(false);
        break;
    case ZSINIT:
        m_encoder.SetEscapeAllControls((header.Flag(0) & TESCCTL) != 0);
        m_state = State::SinitData;
        break;
    case ZFILE:
        if (m_fileOpen) {  // a new offer while a file is open: the old one is abandoned
            m_files.EndWrite(false);
            m_fileOpen = false;
        }
        m_fileOption = header.Flag(0);
        m_state = State::FileInfo;
        break;
    case ZDATA:
        if (!m_fileOpen) {
            m_decoder.ExpectSubpackets(false);
            if (m_state == State::WaitSender)
                SendInit();
            break;
        }
        if (header.Position() != static_cast<uint32_t>(m_position)) {
            if (CountError("Data at the wrong position"))
                RequestPosition();
            break;
        }
        m_state = State::InData;
        break;
    case ZEOF:
        OnEndOfFile(header.Position());
        break;
    case ZFIN:
        if (m_fileOpen) {
            m_files.EndWrite(false);
            m_fileOpen = false;
        }
        SendHex(ZFIN, 0);
        m_state = State::AwaitOO;
        ArmDeadline(m_timing.finishWaitMs);
        break;
    case ZCHALLENGE:
        SendHex(ZACK, header.Position());
        break;
    case ZFREECNT:
        SendHex(ZACK, 0);
        break;
    case ZCOMMAND:
        // A sender asking us to run a command is never obeyed.
        m_progress.lastError = "Remote command refused";
        SendCancelOnce();
        Finish(kTransferProtocolError);
        break;
    case ZABORT:
    case ZFERR:
    case ZCAN:
        m_progress.lastError = "Aborted by the sender";
        Finish(kTransferRemoteCancelled);
        break;
    default:
        break;
    }
}

void ZmodemReceiver::OnSubpacket(const DecoderEvent& event)
{
    const std::vector<uint8_t>& data = m_decoder.Data();
    switch (m_state) {
    case State::SinitData:
        // The attention string is not used: we never need to interrupt the sender.
        SendHex(ZACK, 1);
        m_state = State::WaitSender;
        break;
    case State::FileInfo:
        OnFileInfo(data);
        break;
    case State::InData:
        OnData(data, event.end);
        break;
    default:
        m_decoder.ExpectSubpackets(false);
        break;
    }
}

void ZmodemReceiver::OnFileInfo(const std::vector<uint8_t>& data)
{
    m_decoder.ExpectSubpackets(false);
    FileInfo info = ParseFileInfo(data);
    if (m_options.policy.TooLarge(info.size)) {
        // Turned away at once: the sender moves on and the line stays in step.
        m_skippedForSize = true;
        SkipFile(BareFileName(info.name));
        return;
    }
    std::string name;
    if (m_storedNames.empty() && !m_options.firstFileName.empty()) {
        name = m_options.firstFileName;
    } else {
        std::string offered = BareFileName(info.name);
        std::optional<std::string> stored = m_options.policy.StoredNameFor(offered);
        if (!stored) {
            SkipFile(offered);
            return;
        }
        name = *stored;
    }
    m_progress.fileName = name;
    m_progress.fileSize = info.size;
    m_progress.bytesDone = 0;

    int64_t existing = m_files.ExistingSize(name);
    m_resuming = m_fileOption == ZCRESUM && m_options.policy.MayResume(name) && existing > 0 &&
                 (info.size < 0 || existing <= info.size);
    m_position = m_resuming ? existing : 0;
    if (!m_files.BeginWrite(name, m_resuming)) {
        m_progress.lastError = "Cannot create " + name;
        SendCancelOnce();
        Finish(kTransferFileError);
        return;
    }
    m_fileOpen = true;
    m_progress.bytesDone = m_position;
    RequestPosition();
}

// The sender moves on to its next file (or ZFIN) at once.
void ZmodemReceiver::SkipFile(const std::string& offered)
{
    m_skippedNames.push_back(offered);
    m_progress.lastError = "Skipped " + offered;
    m_state = State::WaitSender;
    SendHex(ZSKIP, 0);
}

void ZmodemReceiver::OnData(const std::vector<uint8_t>& data, SubpacketEnd end)
{
    if (!data.empty() && !m_files.Write(data.data(), data.size())) {
        FailFile();
        return;
    }
    ClearErrors();
    Activity();
    m_position += static_cast<int64_t>(data.size());
    m_progress.bytesDone = m_position;
    m_progress.sessionBytes += static_cast<int64_t>(data.size());
    if (end == ZCRCW || end == ZCRCQ)
        SendHex(ZACK, static_cast<uint32_t>(m_position));
    if (end == ZCRCE || end == ZCRCW)
        m_state = State::WaitData;
}

void ZmodemReceiver::OnEndOfFile(uint32_t position)
{
    if (!m_fileOpen) {
        // Our ZRINIT after the last ZEOF went astray: say it again.
        if (m_state == State::WaitSender)
            SendInit();
        return;
    }
    // A ZEOF at another position may have left before our ZRPOS did: the data
    // from our position should follow (see the quiet-line nudge in Tick).
    if (position != static_cast<uint32_t>(m_position))
        return;
    m_fileOpen = false;
    if (!m_files.EndWrite(true)) {
        m_progress.lastError = "Cannot write " + m_progress.fileName;
        SendCancelOnce();
        Finish(kTransferFileError);
        return;
    }
    m_storedNames.push_back(m_progress.fileName);
    ++m_progress.filesDone;
    m_state = State::WaitSender;
    SendInit();
}

void ZmodemReceiver::FailFile()
{
    m_progress.lastError = "Cannot write " + m_progress.fileName;
    SendCancelOnce();
    Finish(kTransferFileError);
}

void ZmodemReceiver::Tick(uint64_t nowMs)
{
    m_now = nowMs;
    if (m_finished)
        return;
    if (m_state == State::AwaitOO) {
        if (DeadlinePassed())
            Finish(GoodbyeStatus());
        return;
    }
    if (PeerLooksGone()) {
        m_progress.lastError = "The sender is gone";
        Finish(kTransferRemoteCancelled);
        return;
    }
    if (m_answerOwed) {
        if (!m_textAfterRequest && m_now >= m_lastByteAt + kAnswerQuietMs) {
            m_answerOwed = false;
            SendInit();
        } else if (m_textAfterRequest && m_now >= m_lastByteAt + kSenderGaveUpMs) {
            m_progress.lastError = "The sender gave up";
            Finish(kTransferRemoteCancelled);
        }
        return;
    }
    if (m_initPending && DeadlinePassed()) {
        // The rest of the sender's first header never came: speak first.
        ArmDeadline();
        SendInit();
        return;
    }
    // A sender never pauses inside a frame, and answers a ZRPOS at once: a
    // quiet line mid-file means a frame end or our ZRPOS was lost. Ask once
    // per silence, well before the full timeout.
    bool midFile = m_state == State::WaitData || m_state == State::InData;
    if (midFile && !m_nudgedThisSilence && m_now >= QuietSince() + kQuietNudgeMs) {
        m_nudgedThisSilence = true;
        RequestPosition();
        return;
    }
    // After a long silence the sender may be gone: a timeout sends nothing more.
    if (!RetryDue())
        return;
    AskAgain(/*initEvenIfPending=*/true);
}

// The answer to a waiting sender goes out as soon as the line has been quiet
// long enough, not at the driver's next regular tick: the sender waits for it.
uint64_t ZmodemReceiver::TickDueAtMs() const
{
    if (m_finished || !m_answerOwed)
        return 0;
    return m_lastByteAt + (m_textAfterRequest ? kSenderGaveUpMs : kAnswerQuietMs);
}

void ZmodemReceiver::Cancel(int status, uint64_t nowMs)
{
    m_now = nowMs;
    if (m_finished)
        return;
    if (OnlyGoodbyeLeft()) {  // everything has arrived; the sender may be gone
        Finish(GoodbyeStatus());
        return;
    }
    m_progress.lastError = "Cancelled";
    SendCancelOnce();
    Finish(status);
}

int ZmodemReceiver::GoodbyeStatus() const
{
    if (!m_storedNames.empty())
        return kTransferSuccess;
    return m_skippedForSize ? kTransferSkippedTooLarge : kTransferNothingReceived;
}

void ZmodemReceiver::OnFinish(int status)
{
    m_decoder.Hunt();
    if (m_fileOpen) {
        m_files.EndWrite(false);
        m_fileOpen = false;
    }
}

} // namespace ulvport::zmodem
