#pragma once
// Start-up timing seen from outside: when the environment variable
// LUVARO_STARTUP_T0 holds the moment of launch (nanoseconds since the epoch, as
// `date +%s%N` prints it), the first exposure of a maximised top-level window
// prints "startup_ms <n>" on standard output and ends the program normally.
// scripts/startup-timing launches the program and a bare Qt window this way.
#include <QApplication>

namespace luvaro {

void install_startup_probe(QApplication& app);

}  // namespace luvaro
