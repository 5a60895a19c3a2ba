#pragma once
// The translucent frame floated around the string grid's edited cell and
// the quick configuration box drawn while the grid is designed, a part the
// grid derives from.

#include <QString>

#include "grid/ExGridDefs.h"

class TExStringGrid;

class TExGridFocusFrame {
public:
    // The translucent frame floated around the edited cell while
    // FocusHelper is enabled: shown around a cell rectangle (client
    // coordinates), kept on the current cell whenever a window of the
    // program moves, hidden as editing ends. One grid shows it at a time.
    void ShowFocusWindow(const TRect& R);
    void MoveFocusWindow();
    void HideFocusWindow();
    static TExStringGrid* FocusGrid();
    // The window hook that moves the shown frame along.
    static LRESULT FocusWindowHook(int Code, WPARAM wParam, LPARAM lParam);
    // The quick configuration box drawn in the bottom-right corner while the
    // grid is designed: its line under a client point (1 allow edit,
    // 2 column numbers, 3 set look, 4 close, -1 none), its painting and a
    // click on it.
    Integer DesignHelperHitTest(Integer X, Integer Y);
    virtual void PaintDesignHelper();
    virtual void DesignHelperClick(Integer X, Integer Y);
    void SetShowDesignHelper(bool Value);

protected:
    ~TExGridFocusFrame() = default;

private:
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
