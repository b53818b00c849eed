// The program with its window: builds the Qt application and the main window, runs the event
// loop, and returns the program's exit status.
#pragma once

int RunWindow(int argc, char** argv);
