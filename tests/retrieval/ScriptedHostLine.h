#pragma once
// A scripted host on the other end of HostLine, on simulated time: bytes it
// sends arrive at given moments (kept for the exchange in terminal input 0,
// shown by the "terminal" otherwise), the shell answers what is typed through
// a reaction the test sets, Stop Transfer is pressed at given moments, and a
// receive runs for a while, writes its files into the cache directory and
// ends with a status (or with 6 at once when cancelled). The clock moves only
// when the exchange waits, to the next thing that can happen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "retrieval/core/HostExchange.h"

class ScriptedHostLine : public HostLine {
public:
    // What the host sends, and when.
    void Arrive(uint64_t atMs, const std::string& bytes) { m_arrivals.emplace(atMs, bytes); }
    void ArriveIn(uint64_t afterMs, const std::string& bytes) { Arrive(now + afterMs, bytes); }
    // Stop Transfer pressed at `atMs`.
    void PressStopAt(uint64_t atMs) { m_stops.push_back(atMs); }

    // Set by the test: how the host answers each write typed to it.
    std::function<void(ScriptedHostLine& host, const std::string& typed)> onTyped;
    // A shell at its prompt: each Ctrl-C is answered with a fresh prompt
    // after `delayMs`, once `readsFromMs` has come (a program holding the
    // terminal until then answers nothing).
    void ShellAnswersCtrlC(uint64_t delayMs = 5, uint64_t readsFromMs = 0)
    {
        onTyped = [delayMs, readsFromMs](ScriptedHostLine& host, const std::string& typed) {
            if (typed == "\x03" && host.now >= readsFromMs)
                host.ArriveIn(delayMs, "^C\r\n$ ");
        };
    }

    // The host end of the line.
    bool portOpen = true;
    std::optional<uint64_t> lineDropsAt;
    std::string recent = "Last login: never\r\n$ ";
    bool heard = true;

    // The receive.
    uint64_t transferMs = 500;
    int transferStatus = 0;
    std::vector<std::pair<std::string, std::string>> arrivingFiles;  // written when the receive ends well
    std::string cacheDir;
    int protocol = 0;

    // What the exchange did.
    uint64_t now = 0;
    struct Write {
        uint64_t atMs;
        std::string bytes;
    };
    std::vector<Write> writes;
    std::vector<std::string> messages;
    std::vector<std::string> statuses;
    std::string shownByTerminal;  // host bytes that arrived in terminal input 3
    std::string receiveName = "(none)";
    ulvport::ReceivePolicy receivePolicy;
    int terminalInput = 3;
    int transferWindow = -1;
    int cancels = 0;
    bool terminalBroughtUp = false;
    bool flushed = false;

    std::string Sent() const
    {
        std::string all;
        for (const Write& w : writes)
            all += w.bytes;
        return all;
    }
    // Everything typed from the first write that contains `marker` on.
    std::string SentFrom(const std::string& marker) const
    {
        const std::string all = Sent();
        const size_t at = all.find(marker);
        return at == std::string::npos ? std::string() : all.substr(at);
    }
    // When the first write containing `marker` went out.
    std::optional<uint64_t> WhenSent(const std::string& marker) const
    {
        for (const Write& w : writes)
            if (w.bytes.find(marker) != std::string::npos)
                return w.atMs;
        return std::nullopt;
    }

    bool IsPortOpen() override { return portOpen && !(lineDropsAt && now >= *lineDropsAt); }
    std::string RecentInput() override { return recent; }
    bool HeardFromHost() override { return heard; }
    void FlushQueues() override
    {
        flushed = true;
        m_kept.clear();
    }
    void SetTerminalInput(int mode) override { terminalInput = mode; }
    void SendBytes(const std::string& bytes) override
    {
        writes.push_back({now, bytes});
        if (onTyped)
            onTyped(*this, bytes);
    }
    std::string AwaitInput(uint64_t deadlineMs) override
    {
        if (m_kept.empty()) {
            const uint64_t next = std::min(deadlineMs, NextEvent());
            if (next == UINT64_MAX) {
                ADD_FAILURE() << "the exchange waits for something that never comes";
                PressStopAt(now);
                return {};
            }
            if (next > kLongestRunMs) {
                ADD_FAILURE() << "the exchange ran past " << kLongestRunMs << " ms of simulated time";
                portOpen = false;
                return {};
            }
            now = std::max(now, next);
        }
        Deliver();
        return TakeKept();
    }
    uint64_t NowMs() override { return now; }
    void SetTransferWindow(int style) override { transferWindow = style; }
    void SetProtocol(int p) override { protocol = p; }
    int GetProtocol() override { return protocol; }
    bool StartReceive(const std::string& name, const ulvport::ReceivePolicy& policy) override
    {
        receiveName = name;
        receivePolicy = policy;
        m_transferEndsAt = now + transferMs;
        m_status = 1;
        return true;
    }
    void CancelReceive() override
    {
        ++cancels;
        if (m_transferEndsAt) {
            m_transferEndsAt.reset();
            m_status = 6;
        }
    }
    bool ReceiveRunning() override
    {
        if (m_transferEndsAt && now >= *m_transferEndsAt) {
            m_transferEndsAt.reset();
            m_status = transferStatus;
            if (transferStatus == 0)
                WriteArrivingFiles();
        }
        return m_transferEndsAt.has_value();
    }
    int GetTransferStatus() override { return m_status; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    void ShowTerminal() override { terminalBroughtUp = true; }

    // Stop Transfer sets this (the application's flag); the fixture points it.
    bool* stopFlag = nullptr;

private:
    static constexpr uint64_t kLongestRunMs = 10 * 60 * 1000;

    uint64_t NextEvent() const
    {
        uint64_t next = UINT64_MAX;
        if (!m_arrivals.empty())
            next = std::min(next, m_arrivals.begin()->first);
        for (uint64_t stop : m_stops)
            next = std::min(next, std::max(stop, now));
        if (m_transferEndsAt)
            next = std::min(next, *m_transferEndsAt);
        if (lineDropsAt && now < *lineDropsAt)
            next = std::min(next, *lineDropsAt);
        return next;
    }
    void Deliver()
    {
        while (!m_arrivals.empty() && m_arrivals.begin()->first <= now) {
            const std::string bytes = m_arrivals.begin()->second;
            m_arrivals.erase(m_arrivals.begin());
            recent += bytes;
            if (m_transferEndsAt)
                continue;  // the receiver's
            if (terminalInput == 0)
                m_kept += bytes;
            else
                shownByTerminal += bytes;
        }
        for (auto it = m_stops.begin(); it != m_stops.end();) {
            if (*it <= now) {
                if (stopFlag)
                    *stopFlag = true;
                it = m_stops.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::string TakeKept()
    {
        const size_t zdle = m_kept.find('\x18');
        const size_t count = zdle == std::string::npos ? m_kept.size() : zdle + 1;
        std::string taken = m_kept.substr(0, count);
        m_kept.erase(0, count);
        return taken;
    }
    void WriteArrivingFiles()
    {
        for (const auto& [name, text] : arrivingFiles) {
            std::FILE* f = std::fopen((cacheDir + "/" + name).c_str(), "wb");
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }

    std::multimap<uint64_t, std::string> m_arrivals;
    std::vector<uint64_t> m_stops;
    std::string m_kept;
    std::optional<uint64_t> m_transferEndsAt;
    int m_status = 0;
};
