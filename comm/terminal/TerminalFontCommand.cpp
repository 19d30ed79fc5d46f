#include "comm/terminal/TerminalFontCommand.h"

#include <QFontDialog>
#include <cmath>

#include "comm/CCommDoc.h"

bool ChooseTerminalFont(CCommDoc& document, QWidget* parent)
{
    QFont start(QString::fromStdString(document.FaceName()));
    start.setPointSizeF(document.SizeTenths() / 10.0);
    start.setWeight(document.Bold() ? QFont::Bold : QFont::Normal);
    start.setItalic(document.Italic());

    QFontDialog dialog(start, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.selectedFont();
    const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : document.SizeTenths() / 10.0;
    document.TakeChosenFont(chosen.family().toStdString(), static_cast<int>(std::lround(points * 10)),
                            chosen.italic(), chosen.weight() >= QFont::Bold);
    return true;
}
