#include "comm/terminal/TerminalFontCommand.h"

#include <cmath>

#include "comm/CCommDoc.h"
#include "framework/FwFontDialog.h"

bool ChooseTerminalFont(CCommDoc& document, QWidget* parent)
{
    // The document's face with its stand-ins, as the terminal draws it.
    QFont start = document.TerminalFont();
    start.setPointSizeF(document.SizeTenths() / 10.0);
    start.setWeight(document.Bold() ? QFont::Bold : QFont::Normal);
    start.setItalic(document.Italic());
    start.setLetterSpacing(QFont::AbsoluteSpacing, 0);

    const std::optional<FwFontChoice> choice = FwChooseFont(start, parent);
    if (!choice)
        return false;
    const QFont& chosen = choice->font;
    const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : document.SizeTenths() / 10.0;
    // Left at the family it started at, the face keeps its stored name.
    const std::string face = choice->familyChanged ? chosen.family().toStdString() : document.FaceName();
    document.TakeChosenFont(face, static_cast<int>(std::lround(points * 10)), chosen.italic(),
                            chosen.weight() >= QFont::Bold);
    return true;
}
