#pragma once
// The filtered edit control: typing inserts only characters whose class
// shares a bit with the control's mask (digits only for numeric fields, and
// so on). A refused character is not inserted; the parent is told with
// notification code 0x8000 and, unless it answers -1, the control beeps.
// One-line fields can also be kept from scrolling: typing then stops at the
// field's right edge.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <cstdint>
#include <functional>

constexpr int kFilterRejectNotification = 0x8000;

// Answers a control's notification; -1 keeps the control quiet.
using FilterNotify = std::function<int(int controlId, int code)>;

// The shared key test of both control kinds: true when the key's text may be
// inserted under `mask` (keys without text, such as arrows, always may).
bool FilterKeyAccepted(std::uint16_t mask, const QString& keyText);

class CFilterEdit : public QLineEdit {
    Q_OBJECT
public:
    CFilterEdit(std::uint16_t allowedClasses, QWidget* parent = nullptr);

    std::uint16_t m_allowedClasses;
    int controlId = 0;
    FilterNotify notifyParent;
    // Typing stops at the right edge instead of scrolling the text.
    void SetAutoScroll(bool on) { m_autoScroll = on; }

signals:
    void characterRefused(QChar c);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Fits(const QString& keyText) const;
    bool m_autoScroll = true;
};

// The multi-line form of the control, for text areas.
class CFilterTextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    CFilterTextArea(std::uint16_t allowedClasses, QWidget* parent = nullptr);

    std::uint16_t m_allowedClasses;
    int controlId = 0;
    FilterNotify notifyParent;

signals:
    void characterRefused(QChar c);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
