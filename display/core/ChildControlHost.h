#pragma once
// The page view's form child controls, reached by id (edit fields and text
// areas from 10000, buttons from 10080, drop-down lists from 10205).

#include "state/core/FontRecords.h"

class ChildControlHost {
public:
    virtual ~ChildControlHost() = default;
    virtual void MoveControl(int id, int left, int top, int width, int height) = 0;
    virtual void ShowControl(int id, bool show) = 0;
    virtual void SetControlFont(int id, const LogFont& font) = 0;  // with redraw
    virtual void InvalidateView() = 0;
};
