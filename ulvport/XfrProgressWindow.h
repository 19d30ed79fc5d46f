#pragma once
// The transfer window: simple (file name and a bar) or comprehensive (name,
// size, bytes, characters per second, time left, errors, last error and a
// Cancel button). It only shows what it is given and reports Cancel.

#include <QWidget>
#include <functional>

#include "ulvport/core/transfer/TransferEngine.h"

class QLabel;
class QProgressBar;
class QPushButton;

class XfrProgressWindow : public QWidget {
    Q_OBJECT

public:
    enum class Style { Simple, Comprehensive };

    XfrProgressWindow(Style style, const QString& title, std::function<void()> onCancel,
                      QWidget* parent = nullptr);

    void ShowProgress(const ulvport::TransferProgress& progress, double elapsedSeconds);
    // The end: a failure stays on screen with its reason until closed.
    void ShowResult(int status, const ulvport::TransferProgress& progress);

    // For tests: the texts on display.
    QString FieldText(const QString& field) const;

private:
    Style m_style;
    std::function<void()> m_onCancel;
    QLabel* m_name = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_button = nullptr;
    bool m_ended = false;
};
