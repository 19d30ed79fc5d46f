#pragma once
// The page's form child controls: made from the form records after the parse
// (command 32802), in three id ranges (edit fields and text areas from 10000,
// buttons from 10080, drop-down lists from 10205), moved and shown by the
// layout, read back by the plain-text save and by form submission, and
// destroyed with the view.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "display/core/ChildControlHost.h"
#include "display/core/PageLayout.h"
#include "document/core/save/FormControlState.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class PageModel;
struct HtmlInput;
struct HtmlSelect;
struct HtmlTextArea;

// Set when a control could not be made; the next paint tries again.
extern bool g_formControlsPending;

class PageFormControls : public ChildControlHost, public FormControlState {
public:
    // Controls become children of `canvas`; the counters live in `layout`.
    PageFormControls(QWidget& canvas, PageLayout& layout);
    ~PageFormControls() override;
    PageFormControls(const PageFormControls&) = delete;
    PageFormControls& operator=(const PageFormControls&) = delete;

    // Command 32802. A record that has its control already is skipped, so a
    // second run makes only the missing ones.
    void CreateFormControls(PageModel& doc);
    void DestroyAll();

    // The child window with this id, or null.
    QWidget* Control(int id) const;

    // A push button, check box or radio button was clicked (form submission's hook).
    std::function<void(int controlId)> onButtonClicked;

    // ChildControlHost
    void MoveControl(int id, int left, int top, int width, int height) override;
    void ShowControl(int id, bool show) override;
    void SetControlFont(int id, const LogFont& font) override;
    void InvalidateView() override;

    // What Reset writes back: a field's or text area's text (page bytes),
    // a check box's or radio button's state, a list's selected item.
    void SetControlText(int controlId, std::string_view pageText);
    void SetChecked(int controlId, bool checked);
    void SelectItem(int controlId, int index);

    // FormControlState
    std::string ControlText(int controlId) const override;
    bool IsChecked(int controlId) const override;
    int SelectedIndex(int controlId) const override;

private:
    void CreateList(HtmlSelect& select);
    void CreateTextArea(HtmlTextArea& area);
    void CreateField(HtmlInput& input);
    void CreateButton(HtmlInput& input, std::string& previousRadioName);
    void Park(QWidget* control);

    QWidget& m_canvas;
    PageLayout& m_layout;
    std::array<QPointer<QWidget>, kMaxEdits> m_edits{};
    std::array<QPointer<QAbstractButton>, kMaxButtons> m_buttons{};
    std::array<QPointer<QComboBox>, kMaxLists> m_lists{};
    std::vector<QPointer<QButtonGroup>> m_radioGroups;  // the last one takes radios until the name changes
};
