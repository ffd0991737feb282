#pragma once
// The main block: splash window, application title, main window (which builds
// the shared state), splash freed, main window shown, message loop.
#include <QApplication>
#include <chrono>

namespace luvaro {

// Runs the program and returns the message loop's result. Errors that keep
// the shared state from being built are shown and end the program with 1.
// With the environment variable LUVARO_STARTUP_TIMING set, one line on the
// standard error tells the time from started to the first shown main window.
int run_main_block(QApplication& app, std::chrono::steady_clock::time_point started);

class Tf_main;

// The start as the player gets it: the splash shows while the main window
// builds the shared state, then goes; the main window, with its commands, is
// shown. The caller owns it. nullptr when the start failed (that was shown).
Tf_main* start_main_window();

// What ends a run after its message loop, while the main window still
// exists: the exit save and the builder's conditions for
// 载入上次退出前的过滤条件; what fails is told through the notifier.
void end_main_window_run(Tf_main& main);

// Removes the temporary files of interrupted saves from the folders the
// program shares with other programs (the registry stand-in's folder, the
// export folder), leaving those written in the last hour; nothing in a
// read-only run.
void sweep_shared_folders();

// Lets the stand-alone indicator analysis view be built, a window of its own
// owned by owner and charting field 10, when a window first asks for it
// (standalone_zbpxz); nullptr withdraws the offer.
void offer_standalone_zbpxz(QWidget* owner);

// Ends what the run keeps outside the main window and that holds Qt objects
// (the skin engine with its palettes, style and event filter), so that none
// of it is destroyed after the application object. run_main_block calls it
// last; the main window must be gone by then.
void end_run_objects();

}  // namespace luvaro
