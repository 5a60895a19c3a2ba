#include "shell/ErrorBox.h"

#include "platform/Dialogs.h"
#include "platform/Form.h"

void Error_Box(const QString& Text)
{
    // Before the application object exists (tests of the helpers alone) the
    // box goes without a caption.
    ShowMessageBox(Text, Application ? Application->Title() : QString(), MB_OK | MB_ICONERROR);
}
