#pragma once
// A scripted host on the other end of HostLine: records every call in order,
// hands out the bytes it was given to "send back", and plays a transfer by
// writing a file into the cache directory.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/core/AppState.h"
#include "retrieval/core/HostExchange.h"

class FakeHostLine : public HostLine {
public:
    bool portOpen = true;
    std::string reply;                 // bytes the host sends back once everything is typed
    int pollsBeforeStop = -1;          // PumpEvents sets stopRequested after this many; -1 never
    int protocolChosenDuringWait = -1; // PumpEvents sets this protocol (the user picked one); -1 none
    AppState* app = nullptr;
    int protocol = 0;
    int transferStatus = 0;
    std::string cacheDir;
    std::vector<std::pair<std::string, std::string>> arrivingFiles;  // written on WaitTransfer
    std::deque<bool> quietAnswers;  // what each WaitForQuietLine reports; then "something arrived"

    std::vector<std::string> calls;     // "send:<bytes>", "input:0", ...
    std::vector<std::string> messages;  // message boxes
    std::vector<std::string> statuses;  // status bar texts

    std::string Sent() const
    {
        std::string all;
        for (const std::string& c : calls)
            if (c.rfind("send:", 0) == 0)
                all += c.substr(5);
        return all;
    }

    bool IsPortOpen() override { return portOpen; }
    void FlushQueues() override { calls.push_back("flush"); }
    void SetTerminalInput(int mode) override { calls.push_back("input:" + std::to_string(mode)); }
    void SendBytes(const std::string& bytes) override { calls.push_back("send:" + bytes); }
    bool ReceiveByte(unsigned char& byte) override
    {
        if (m_replyAt >= reply.size())
            return false;
        byte = static_cast<unsigned char>(reply[m_replyAt++]);
        return true;
    }
    void PumpEvents() override
    {
        if (protocolChosenDuringWait >= 0)
            protocol = protocolChosenDuringWait;
        if (pollsBeforeStop >= 0 && m_polls++ >= pollsBeforeStop && app)
            app->stopRequested = true;
    }
    void SetTransferWindow(int style) override { calls.push_back("window:" + std::to_string(style)); }
    void SetProtocol(int p) override
    {
        protocol = p;
        calls.push_back("protocol:" + std::to_string(p));
    }
    int GetProtocol() override { return protocol; }
    void StartReceive(const std::string& name) override { calls.push_back("receive:" + name); }
    void WaitTransfer() override
    {
        calls.push_back("wait");
        for (const auto& [name, text] : arrivingFiles) {
            std::FILE* f = std::fopen((cacheDir + "/" + name).c_str(), "wb");
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    int GetTransferStatus() override { return transferStatus; }
    bool WaitForQuietLine() override
    {
        calls.push_back("quiet");
        if (quietAnswers.empty())
            return true;
        const bool arrived = quietAnswers.front();
        quietAnswers.pop_front();
        return arrived;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }

private:
    size_t m_replyAt = 0;
    int m_polls = 0;
};
