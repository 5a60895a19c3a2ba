#pragma once
// A control kept hidden until some use (an editor that a grid shows on
// demand, a step of another model) may leave its window unmade while it is
// hidden: its parent's window is made without it, and it gets its own when
// first shown (stacked among its siblings in their order) or asked for
// (HandleNeeded).

class TWinControl;

void Set_Handle_On_Show(TWinControl* Control, bool Value);
// Hidden, with its window put off.
bool Handle_Waits(const TWinControl* Control);
// The control has just become visible: its window is made where it waits.
void Handle_On_Show(TWinControl* Control);
