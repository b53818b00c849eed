// The services a component reaches the outside world through. Passed in, never global, so the
// window, the batch mode and every test choose their own.
#pragma once

#include "platform/TApplication.h"
#include "platform/TDialogs.h"
#include "platform/TFileSystem.h"

struct TPlatform {
    TFileSystem& FileSystem;
    TDialogs& Dialogs;
    TApplication& Application;
};
