#pragma once
// What the plain-text save reads from the page's form controls. The page view
// answers from its child windows; tests answer from a table. Controls are
// named by the `controlId` of their record, and only ids above zero are asked.

#include <string>

class FormControlState {
public:
    virtual ~FormControlState() = default;

    // The current text of an edit field or a text area.
    virtual std::string ControlText(int controlId) const = 0;
    // The check state of a check box or radio button.
    virtual bool IsChecked(int controlId) const = 0;
    // The position of the selected item of a drop-down list, or -1 for none.
    virtual int SelectedIndex(int controlId) const = 0;
};
