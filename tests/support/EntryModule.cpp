// A library with one export, for the tests of loading a part of the program at run time.
#ifdef _WIN32
#define TERSIFY_EXPORT __declspec(dllexport)
#else
#define TERSIFY_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TERSIFY_EXPORT int TersifyTestEntry(int value) {
    return value + 1;
}
