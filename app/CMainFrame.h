#pragma once
// The main frame: MDI area, toolbar with its four layouts and the address list
// laid over one of its separators, status bar with the message pane and the
// lock-key indicators, the host tickle timer, and the shutdown questions.

#include <functional>
#include <string>
#include <vector>

#include "app/ToolbarLayouts.h"
#include "app/core/AppState.h"
#include "framework/FwMdiFrame.h"
#include "framework/WindowTimers.h"

class QComboBox;
class QLabel;
class QToolBar;

class CMainFrame : public FwMdiFrame, public FrameServices {
    Q_OBJECT
public:
    // Finds the home directory and reads the settings, before any window exists.
    CMainFrame();
    // Saves the settings (which may also clean the cache).
    ~CMainFrame() override;

    // The window-creation steps: toolbar, address list, status bar, tickle timer.
    bool Create();

    // FrameServices
    void SetStatusText(const std::string& text) override;
    void ShowToolbarLayout(ToolbarLayout layout) override;
    void AddAddressTitle(const std::string& title) override;
    void RemoveAddressTitle(const std::string& title) override;
    void ClearAddressList() override;

    QString StatusText() const;
    QComboBox* AddressList() const { return m_addressList; }
    QToolBar* ToolBar() const { return m_toolBar; }
    int SelectedIndex() const { return m_selectedIndex; }
    // The ids of the current layout (0 for separators), in order.
    std::vector<int> ToolbarIds() const;
    ToolbarLayout CurrentLayout() const { return m_layout; }

    // Called when the user picks another entry of the address list.
    std::function<void(const std::string& title)> onAddressTitleChosen;

    WindowTimers& Timers() { return m_timers; }
    // Starts, restarts or stops timer 3 for the tickle interval setting.
    void StartTickleTimer();
    void StopTickleTimer();
    // A tick of one of the frame's timers (tests drive the tickle directly).
    void OnTimer(int id);

protected:
    bool OnCloseRequest() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar(ToolbarLayout layout);
    void OnAddressSelected(int index);
    void RefreshLockIndicators();

    WindowTimers m_timers;
    QToolBar* m_toolBar = nullptr;
    QComboBox* m_addressList = nullptr;
    QLabel* m_messagePane = nullptr;
    QLabel* m_capsPane = nullptr;
    QLabel* m_numPane = nullptr;
    QLabel* m_scrollPane = nullptr;
    bool m_capsOn = false, m_numOn = false, m_scrollOn = false;
    int m_selectedIndex = 0;
    int m_tickleMinuteCount = 0;
    ToolbarLayout m_layout = ToolbarLayout::StartUp;
};
