#pragma once
// Command ids bound to handlers, and update handlers that decide whether a
// menu item or toolbar button is enabled or checked. Every object on the
// routing chain (view, document, frame, main frame, application) is one.

#include <functional>
#include <unordered_map>

struct CmdUI {
    int id = 0;
    bool enabled = true;
    bool checked = false;
    bool checkable = false;

    void Enable(bool on = true) { enabled = on; }
    void SetCheck(bool on = true) { checked = on; checkable = true; }
};

class CommandTarget {
public:
    using Handler = std::function<void()>;
    using Updater = std::function<void(CmdUI&)>;

    virtual ~CommandTarget() = default;

    void OnCommand(int id, Handler handler) { m_handlers[id] = std::move(handler); }
    void OnUpdate(int id, Updater updater) { m_updaters[id] = std::move(updater); }

    bool HasHandler(int id) const { return m_handlers.count(id) != 0; }
    bool HasUpdater(int id) const { return m_updaters.count(id) != 0; }

    // True when this target handled the command.
    bool HandleCommand(int id)
    {
        auto it = m_handlers.find(id);
        if (it == m_handlers.end())
            return false;
        Handler handler = it->second; // the handler may rebind or destroy its target
        handler();
        return true;
    }

    // True when this target has an update handler for the command.
    bool HandleUpdate(CmdUI& ui)
    {
        auto it = m_updaters.find(ui.id);
        if (it == m_updaters.end())
            return false;
        it->second(ui);
        return true;
    }

private:
    std::unordered_map<int, Handler> m_handlers;
    std::unordered_map<int, Updater> m_updaters;
};
