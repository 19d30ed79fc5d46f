#include "app/CHtmlChildWnd.h"

CHtmlChildWnd::CHtmlChildWnd(QWidget* parent) : FwChildFrame(parent)
{
    setObjectName("CHtmlChildWnd");
}
