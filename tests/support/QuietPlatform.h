// A platform for components that are only used in memory: the real disk, scripted dialogs that
// expect no question, and a program at /opt/tersify/tersify with no arguments.
#pragma once

#include "platform/TPlatform.h"
#include "support/FakeApplication.h"
#include "support/ScriptedDialogs.h"

inline TPlatform& QuietPlatform() {
    static ScriptedDialogs dialogs;
    static FakeApplication application;
    static TPlatform platform{DiskFileSystem(), dialogs, application};
    return platform;
}
