#pragma once
// Windows made where a freed window stood: the C library's allocator hands
// a freed block out again, so a window made after another went may get its
// handle at the same address. Tests of what is kept by address make that
// happen on purpose.

#include <functional>
#include <new>
#include <vector>

#include "platform/WidgetBridge.h"

// Whether this build hands freed memory out again soon. AddressSanitizer
// holds freed blocks back for a long while, so there a freed address does
// not come back within a test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Freed_Addresses_Come_Back = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Freed_Addresses_Come_Back = false;
#else
constexpr bool Freed_Addresses_Come_Back = true;
#endif
#else
constexpr bool Freed_Addresses_Come_Back = true;
#endif

// Calls make (which makes a window, keeps it and returns its handle) until
// a handle stands at gone; true when one did. The freed block is first
// taken out of whatever the allocator holds before it and freed last, so
// that the next handle made is the one that gets it.
inline bool Make_Until_At(HWND gone, const std::function<HWND()>& make)
{
    std::vector<void*> taken;
    bool held = false;
    for (int i = 0; i < 4096 && !held; ++i) {
        void* block = ::operator new(sizeof(TWinHandle));
        held = block == gone;
        if (!held)
            taken.push_back(block);
    }
    for (void* block : taken)
        ::operator delete(block);
    if (held)
        ::operator delete(static_cast<void*>(gone));
    for (int i = 0; i < 64; ++i)
        if (make() == gone)
            return true;
    return false;
}
