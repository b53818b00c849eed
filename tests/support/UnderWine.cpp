#include "support/UnderWine.h"

#ifdef _WIN32
#include <windows.h>

bool UnderWine() {
    // Wine's ntdll exports its version; Windows' does not.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
#else
bool UnderWine() {
    return false;
}
#endif
