#pragma once
// Options > Largest Picture to Fetch: the size in kilobytes above which the
// inline image run leaves a picture on the host (0: every picture).

#include <optional>

class CPagoraView;
class QWidget;

// Asks for the limit, showing `currentKb`; none when the user cancels.
std::optional<int> AskLargestPictureKb(QWidget* parent, int currentKb);

void BindLargestPicture(CPagoraView& view);
