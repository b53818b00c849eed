// Marks what a library loaded at run time (platform/LoadedModule.h) exports: built with hidden
// symbols, it exports these alone.
#pragma once

#ifdef _WIN32
#define TERSIFY_EXPORT __declspec(dllexport)
#else
#define TERSIFY_EXPORT __attribute__((visibility("default")))
#endif
