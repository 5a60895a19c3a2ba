/*
 * Keeps a chain of WH_CALLWNDPROC hook procedures and calls it for each window message passed to
 * CallWindowHooks. The handle returned is the heap record itself: SetWindowsHookEx puts it at the
 * front, UnhookWindowsHookEx removes and deletes it, and CallNextHookEx finds it to reach the
 * record after it.
 */
#include "platform/WindowHook.h"

#include <algorithm>
#include <vector>

#include "platform/ScopeExit.h"

struct THookRecord {
    HOOKPROC Proc = nullptr;
};

namespace {

// Newest first, as the chain is called.
std::vector<THookRecord*>& Chain()
{
    static std::vector<THookRecord*> chain;
    return chain;
}

// True while the chain runs, so messages sent from inside a hook procedure reach no hook.
bool Running = false;

} // namespace

HHOOK SetWindowsHookEx(int IdHook, HOOKPROC Proc)
{
    if (IdHook != WH_CALLWNDPROC || Proc == nullptr)
        return nullptr;
    auto* hook = new THookRecord{Proc};
    Chain().insert(Chain().begin(), hook);
    return hook;
}

bool UnhookWindowsHookEx(HHOOK Hook)
{
    auto& chain = Chain();
    const auto it = std::find(chain.begin(), chain.end(), Hook);
    if (it == chain.end())
        return false;
    chain.erase(it);
    delete Hook;
    return true;
}

LRESULT CallNextHookEx(HHOOK Hook, int Code, WPARAM wParam, LPARAM lParam)
{
    auto& chain = Chain();
    auto it = std::find(chain.begin(), chain.end(), Hook);
    // An unknown handle, or the oldest hook, ends the chain with 0.
    if (it == chain.end() || ++it == chain.end())
        return 0;
    return (*it)->Proc(Code, wParam, lParam);
}

void CallWindowHooks(HWND Window, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (Running || Chain().empty())
        return;
    const auto running = ScopedValue(Running, true);
    CWPSTRUCT cwp;
    cwp.lParam = lParam;
    cwp.wParam = wParam;
    cwp.message = Msg;
    cwp.hwnd = Window;
    // Only the newest procedure is called; each one reaches the rest through CallNextHookEx.
    Chain().front()->Proc(HC_ACTION, 0, LPARAM(&cwp));
}
