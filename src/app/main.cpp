// Program start: every window is created, the main window first, and the
// message loop runs until the main window closes.
#include "app/Windows.h"

int main(int argc, char** argv)
{
    return Program_Main(argc, argv);
}
