#pragma once

// A procedure of a library loaded at run time, as the function type it has, or null.

#include <windows.h>

namespace lember::win32 {

template <typename Function> Function* procedure(HMODULE library, const char* name) {
    // Through a pointer to a function without parameters, which any function pointer converts to
    // and from without a warning.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

} // namespace lember::win32
