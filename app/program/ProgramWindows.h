#pragma once
// The window libraries of the program, installed in their layering order: each registers
// the factories of its view kinds now (before the application object exists) and fills its
// fields of the main window's seams when the window is made (the environment's
// installWindows, run after the application's own).

struct SAppEnvironment;

void InstallProgramWindows(SAppEnvironment& env);
