/*
 * Fills the builder's command menu and carries out its commands on the window. Saving, loading and
 * filtering are handed to the window; the reports are written to a file first and opened in a
 * viewer once writing has succeeded. The two commands that count eliminations share run_counting,
 * which runs the work under an observer and announces changed data even when the work fails.
 * Errors caught here end in a notice to the user and leave the window open.
 */
#include "combination/ui/condition_set_commands.h"

#include <QFileDialog>
#include <QMessageBox>
#include <algorithm>

#include "combination/condition_reports.h"
#include "combination/condition_set_file.h"
#include "combination/ui/tf_zh.h"
#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/notifier.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/dialog_owner.h"
#include "combination/ui/observed_job.h"
#include "platform/change_messages.h"
#include "shell/shell_globals.h"

namespace luvaro {

namespace {

constexpr const char* set_filter = "主区过滤条件格式文件(*.zh)";

QString save_folder() { return QString::fromStdString(program_file("save/")); }

}  // namespace

// The window is the parent of this object and of the three dialogs, so they are deleted with it,
// and window_ stays valid as long as they live.
condition_set_commands::condition_set_commands(Tf_zh& window) : QObject(&window), window_(window) {
    setObjectName("condition_set_commands");
    f_groupfilter = new Tf_groupfilter(&window);
    f_condchoice = new Tf_condchoice(&window);
    f_qh = new Tf_qh(&window);
    // Set before any command can run; a replacement assigned later takes effect at once, as the
    // commands call it through the member.
    open_text_file = [](const QString& path) { open_written_file(path); };

    QMenu* m = window.pm_gl;
    // Creates the action under its object name and connects it with this object as context, so the
    // connection ends when the object does.
    const auto add = [this](QMenu* menu, const char* name, const char* caption, auto fn) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    add(m, "N8", "保存条件", [this] { N8Click(); });
    add(m, "N10", "载入条件", [this] { N10Click(); });
    add(m, "N11", "显示条件", [this] { N11Click(); });
    N12 = m->addMenu("恢复操作");
    N12->setObjectName("N12");
    add(N12, "N14", "载入常规过滤条件", [this] { N14Click(); });
    add(N12, "N15", "覆盖常规过滤条件", [this] { N15Click(); });
    add(N12, "N17", "载入上次退出前的过滤条件", [this] { N17Click(); });
    add(N12, "N18", "恢复上一次过滤条件", [this] { N18Click(); });
    add(m, "N13", "条件对错", [this] { N13Click(); });
    add(m, "n_lcxd", "滤除详单", [this] { n_lcxdClick(); });
    add(m, "N3", "批量过滤", [this] { N3Click(); });
}

void condition_set_commands::N8Click() {
    QFileDialog dialog(&window_, "保存主区过滤条件", save_folder(), set_filter);
    // In save mode Qt's dialog asks by itself before an existing file is taken, so there is no
    // overwrite question here.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    try {
        window_.SaveConditionSet(dialog.selectedFiles().front().toStdString());
    } catch (const error& e) {
        notify(e.what());
    }
}

void condition_set_commands::N10Click() {
    QFileDialog dialog(&window_, "打开主区过滤条件存储文件", save_folder(), set_filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    window_.LoadConditionSet(dialog.selectedFiles().front().toStdString());
}

// Tests for the file first so that each caller can explain in its own words why its set may not
// exist yet. Nothing in the window changes when it is missing.
void condition_set_commands::load_if_present(const std::string& file, const char* missing_message) {
    if (!file_exists(file)) {
        notify(missing_message);
        return;
    }
    window_.LoadConditionSet(file);
}

void condition_set_commands::N14Click() {
    load_if_present(regular_set_file(), "常规过滤条件的文件不存在，请先设置好常用的过滤条件，再覆盖常规过滤条件");
}

void condition_set_commands::N15Click() {
    // The regular set is shared by every game: one written for another game
    // is replaced only when the player says so.
    if (const auto written = condition_set_number_count(regular_set_file())) {
        // An empty question means there is nothing to ask, and the set is written straight away.
        // If no number count can be read from the file, the question is skipped as well.
        const std::string question = other_game_overwrite_question(regular_set_file(), *written);
        if (!question.empty() && !confirm(question, "确认")) return;
    }
    try {
        window_.SaveConditionSet(regular_set_file());
    } catch (const error& e) {
        notify(e.what());
    }
}

void condition_set_commands::N17Click() {
    load_if_present(exit_set_file(), "你是第一次使用，上次退出前的过滤条件的文件并不存在");
}

void condition_set_commands::N18Click() {
    if (window_.tjlq.IsEmpty()) {
        notify("没有过滤条件可供恢复");
        return;
    }
    // The step comes before current() is read, so the file loaded is the one of the new position.
    // It is not undone when that file turns out to be missing.
    window_.tjlq.StepBack();
    load_if_present(history_set_file(window_.tjlq.current()), "恢复上一次过滤条件的相关文件不存在");
}

void condition_set_commands::N11Click() {
    const std::string file = condition_report_file();
    try {
        // The prepared object lives to the end of the try block, so it still exists while the text
        // is built and is gone before the report is opened. If it is not ok the command ends
        // without a message from here.
        report_conditions prepared(window_.builder(), false);
        if (!prepared.ok()) return;
        write_report_file(file, condition_listing_text(window_.builder(), window_.current_settings()));
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    open_text_file(QString::fromStdString(file));
}

void condition_set_commands::N13Click() {
    const std::string file = condition_report_file();
    try {
        report_conditions prepared(window_.builder(), false);
        if (!prepared.ok()) return;
        // The draw is asked for after the preparation has succeeded, so the user is not questioned
        // for a report that cannot be made.
        if (f_qh->exec() != 1) return;
        const QString chosen = f_qh->cb_qh->currentText().trimmed();
        bool number = false;
        // Text that is not a whole number, such as "abc", leaves the flag false and becomes record
        // 0, the same value that stands for a draw not found. Both cases get the notice below.
        const std::int32_t issue = chosen.toInt(&number);
        const std::int32_t record = number ? issue_record(issue) : 0;
        if (record == 0) {
            // Judging another draw than the one asked for would mislead.
            notify("历史数据中没有第" + chosen.toStdString() + "期，不能判断条件对错。");
            return;
        }
        // Closing the choice without its button does not cancel the report: it is written with
        // mode 0, while the button gives 1, 2 or 3.
        const std::int32_t mode = f_condchoice->exec() == 1 ? f_condchoice->mode() : 0;
        write_report_file(file, condition_verdict_text(window_.builder(), window_.current_settings(), record, mode));
    } catch (const error& e) {
        notify(e.what());
        return;
    }
    open_text_file(QString::fromStdString(file));
}

bool condition_set_commands::run_counting(std::string_view command, const char* wait_text,
                                          const std::function<bool(bool&, const run_observer&)>& job) {
    // Kept outside the try block because the job may have removed a row before it throws. The job
    // sets it by reference, and both the error path and the normal path read it.
    bool removed = false;
    bool done = false;
    try {
        // A lotto's count goes over a million tickets: on the runner's worker.
        done = run_observed_job<bool>(command, QString::fromUtf8(wait_text),
                                      [&](const run_observer& observer) { return job(removed, observer); })
                   .value_or(false);
    } catch (const error& e) {
        // Announced before the notice, so that listeners hear of the change without waiting for
        // the user to close the message.
        if (removed) change_broadcast.BroadcastMessage(WM_DATACHANGED);
        notify(e.what());
        return false;
    }
    if (removed) change_broadcast.BroadcastMessage(WM_DATACHANGED);
    return done;
}

void condition_set_commands::N27Click() {
    const auto answer = QMessageBox::question(
        dialog_owner(), "选择",
        "选择\"是\"则将列表中自定义指标条件按所滤除注数从多到少的顺序排列，选择\"否\"则按从少到多的顺序排列",
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    // Closing the box counts as Cancel. Yes passes true to the sort, which stands for most
    // eliminated first; No passes false.
    if (answer != QMessageBox::Yes && answer != QMessageBox::No) return;
    if (run_counting(long_work::custom_sort, "正在排序中，请稍候...", [&](bool& removed, const run_observer& observer) {
            return sort_custom_conditions(window_.builder(), window_.current_settings(), answer == QMessageBox::Yes,
                                          removed, observer);
        }))
        window_.reload_condition_pages();
}

void condition_set_commands::n_lcxdClick() {
    const std::string file = elimination_report_file();
    // The file name is fixed before the job starts, so the report opened afterwards is the very
    // file the job wrote.
    if (run_counting(long_work::elimination_report, "正在计算中，请稍候...", [&](bool& removed, const run_observer& observer) {
            return write_elimination_report(window_.builder(), window_.current_settings(), file, removed, observer);
        }))
        open_text_file(QString::fromStdString(file));
}

void condition_set_commands::N3Click() {
    if (f_groupfilter->exec() != 1) return;
    // Copied in list order, which is the order handed to the batch run.
    const std::vector<std::string> files = f_groupfilter->files();
    // batch_filter decides which step runs when; these callables tie it to the window without it
    // having to know the window's type. The regular and the continued step differ just in the flag
    // given to run_filter.
    batch_steps steps;
    steps.exists = [](const std::string& f) { return file_exists(f); };
    steps.load = [this](const std::string& f) { return window_.LoadConditionSet(f); };
    steps.regular = [this] { return window_.run_filter(false); };
    steps.continued = [this] { return window_.run_filter(true); };
    batch_filter(files, steps);
}

}  // namespace luvaro
