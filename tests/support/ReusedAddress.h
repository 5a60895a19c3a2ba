#pragma once
// Windows made where a freed window stood: the C library's allocator hands
// a freed block out again at once, so a window made after another went
// often gets its handle at the same address. Tests of what is kept by
// address make that happen on purpose.

#include <functional>

#include "platform/Messages.h"

// Whether this build reuses freed memory at once. AddressSanitizer holds
// freed blocks back for a long while, so there a freed address does not
// come back within a test.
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
// a handle stands at gone, at most 64 times; true when one did.
inline bool Make_Until_At(HWND gone, const std::function<HWND()>& make)
{
    for (int i = 0; i < 64; ++i)
        if (make() == gone)
            return true;
    return false;
}
