#pragma once

class CTreeWindowFactory;

// The Modeler's whole run, from the command line alone:
// - "-h" or an option without its value: the text on standard error, 255;
// - "-export_raw <file> <model>": a batch run without any widget (see
//   MainWindow): the model is opened and computed and its raw LOD geometry
//   file written beside <file>; 0 only when all of that succeeded, else a
//   message on standard error and 1;
// - "-store_process <folder>" and "-dbimages <job file>": jobs that end the
//   process by themselves and never wait for a box; a model or job file
//   that cannot be opened gives a message and 1. The store job runs in the
//   frames of a tree window's view made by pFactory (see
//   MainWindow::StoreProcess): 0 when stored and compiled, else a message
//   and 1. The image job runs without
//   a widget: its records are archived, but a picture is rendered only
//   through a renderer the window installs, so a record that needs one fails
//   (message, 1) after the others ran;
// - otherwise the shown window (with the model when one is named) and its
//   event loop, whose result is answered.
// Paths on the command line are made absolute before anything else runs.
// pFactory (not owned) makes the tree windows the shown window and the
// store job host; without one documents show no view.
int ModelerMain(int nArgc, char** apArgv);
int ModelerMain(int nArgc, char** apArgv, CTreeWindowFactory* pFactory);
