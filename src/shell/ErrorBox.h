#pragma once
// The error box of the program's windows: the text, the error icon, one OK
// button and the program's title as caption.

#include <QString>

void Error_Box(const QString& Text);
