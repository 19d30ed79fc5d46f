#pragma once
// The page window's find bar: a field for the text, a check box for the
// case, and a line that says when the page does not hold the text. Enter
// finds the next match, Shift+Enter the one before, Escape closes the bar;
// the view does the finding.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    QString Needle() const;
    bool MatchCase() const;
    void ShowNotFound(bool notFound);
    // Shows the bar with its field focused and its text selected.
    void Open();

    QLineEdit* Field() const { return m_field; }
    QCheckBox* CaseBox() const { return m_case; }
    QLabel* Status() const { return m_status; }

signals:
    void findNext();
    void findPrevious();
    void closed();
    // The text or the case changed: the next search starts afresh.
    void changed();

protected:
    void keyPressEvent(class QKeyEvent* event) override;

private:
    QLineEdit* m_field = nullptr;
    QCheckBox* m_case = nullptr;
    QLabel* m_status = nullptr;
};

inline constexpr const char* kFindNotFound = "not found";
