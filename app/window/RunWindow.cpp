#include "app/window/RunWindow.h"

#include <QApplication>

#include "app/window/MainWindow.h"
#include "platform/TFileSystem.h"
#include "platform/TPlatform.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtDialogs.h"

int RunWindow(int argc, char** argv) {
    // The arguments are taken before QApplication removes the options it knows itself.
    QtApplication process(argc, argv);
    QApplication application(argc, argv);
    QtDialogs dialogs;
    TPlatform platform{DiskFileSystem(), dialogs, process};
    MainWindow window(platform);
    dialogs.setParentWidget(&window);
    window.show();
    return QApplication::exec();
}
