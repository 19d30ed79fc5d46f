#pragma once
// The terminal document: the terminal font, bound to <homeDir>/home/terminal
// for the whole run. The window showing it is never closed by the user.

#include <QFont>
#include <cstdint>
#include <string>

#include "comm/CommContext.h"
#include "framework/FwDocument.h"

struct FontSetting;

class CCommDoc : public FwDocument {
public:
    // Takes the terminal font of the settings and the screen's resolution.
    explicit CCommDoc(const CommContext& context);

    bool SerializeLoad(QIODevice&) override { return true; }
    // Refuses, with the message that says why.
    bool CanCloseFrame();

    const QFont& TerminalFont() const { return m_font; }
    const std::string& FaceName() const { return m_faceName; }
    std::int16_t SizeTenths() const { return m_size; }
    bool Italic() const { return m_italic != 0; }
    bool Bold() const { return m_bold != 0; }
    int ScreenDpi() const { return m_dpi; }

    // Remakes the font object from the stored face, size, weight and italic.
    void BuildTerminalFont();
    // A font the user chose: stored, copied into the terminal font of the
    // settings, and the font object remade.
    void TakeChosenFont(const std::string& face, int sizeTenths, bool italic, bool bold);

    // The conversions, usable without a document.
    static void FromSetting(const FontSetting& setting, int dpi, std::string& face, std::int16_t& tenths,
                            std::int16_t& italic, std::int16_t& bold);
    static QFont MakeFont(const std::string& face, int sizeTenths, bool italic, bool bold, int dpi);

private:
    AppSettings& m_settings;
    QFont m_font;
    std::string m_faceName;
    std::int16_t m_size = 0;
    std::int16_t m_italic = 0;
    std::int16_t m_bold = 0;
    int m_dpi = 96;
};
