// Luvaro: the program's entry point.
#include <QApplication>
#include <chrono>

#include "platform/background_job.h"
#include "platform/notifier.h"
#include "platform/program_folder.h"
#include "platform/ui/qt_notifier.h"
#include "platform/ui/file_dialog_texts.h"
#include "platform/ui/guarded_application.h"
#include "platform/ui/qt_translations.h"
#include "platform/ui/startup_probe.h"
#include "app/ui/main_block.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    luvaro::guarded_application app(argc, argv);
    luvaro::install_startup_probe(app);
    // what runs that were killed left in the system's temporary folder
    luvaro::sweep_ended_run_temp_folders();
    luvaro::install_qt_chinese_translations();
    luvaro::write_file_dialogs_in_chinese();
    luvaro::qt_notifier notifier;
    luvaro::set_notifier(&notifier);
    const int result = luvaro::run_main_block(app, started);
    luvaro::set_notifier(nullptr);
    // A request the user stopped or left may still be ending on its worker
    // thread; let it end before the libraries clean up, but never hold the
    // exit for long.
    luvaro::wait_for_job_threads(std::chrono::seconds(2));
    // the files handed to other programs (prints) end with the run
    luvaro::remove_run_temp_folder();
    return result;
}
