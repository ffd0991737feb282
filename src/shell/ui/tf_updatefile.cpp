/*
 * Takes an online update through planning, downloading and installing, all driven by one button
 * whose caption tells which step the next press starts. btn_nextClick makes the plan and starts
 * download_next, which fetches one file in a background job and calls itself for the next from the
 * job's result. The job and the dialog share progress_: the job gets it for its byte counts and
 * stop flag, and a timer shows the counts. A refused plan, a failed download and a cancel all end
 * in reject(), which empties the download folder.
 */
#include "shell/ui/tf_updatefile.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QVBoxLayout>

#include "data/data_globals.h"
#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"

namespace luvaro {

Tf_updatefile::Tf_updatefile(std::string list, std::string address, QWidget* parent)
    : QDialog(parent), list_(std::move(list)), address_(std::move(address)) {
    setObjectName("f_updatefile");
    setWindowTitle("在线文件更新");
    auto* main = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    btn_next = new QPushButton("开始更新", this);
    btn_next->setObjectName("btn_next");
    btn_cancel = new QPushButton("暂不更新", this);
    btn_cancel->setObjectName("btn_cancel");
    buttons->addWidget(btn_next);
    buttons->addWidget(btn_cancel);
    buttons->addStretch();
    main->addLayout(buttons);
    Label1 = new QLabel("更新总进度：", this);
    Label1->setObjectName("Label1");
    main->addWidget(Label1);
    pb_all = new QProgressBar(this);
    pb_all->setObjectName("pb_all");
    main->addWidget(pb_all);
    Label2 = new QLabel("更新子进度：", this);
    Label2->setObjectName("Label2");
    main->addWidget(Label2);
    pb_download = new QProgressBar(this);
    pb_download->setObjectName("pb_download");
    // A bar with range 0 to 1 and value 0 looks empty, whereas Qt shows a range of 0 to 0 as a
    // running busy bar.
    pb_download->setRange(0, 1);
    pb_download->setValue(0);
    main->addWidget(pb_download);
    Timer_progress = new QTimer(this);
    Timer_progress->setInterval(100);
    connect(Timer_progress, &QTimer::timeout, this, &Tf_updatefile::show_progress);
    resize(360, 160);
    connect(btn_next, &QPushButton::clicked, this, &Tf_updatefile::btn_nextClick);
    connect(btn_cancel, &QPushButton::clicked, this, &Tf_updatefile::btn_cancelClick);
}

// The job's result handler holds a pointer to this dialog, so the job must be abandoned before the
// dialog is gone.
Tf_updatefile::~Tf_updatefile() {
    // A download still running is stopped and dropped; a file it wrote into
    // updt/ is emptied by the next update or cancel.
    if (progress_) progress_->stop = true;
    if (job_) job_->abandon();
}

void Tf_updatefile::show_progress() {
    if (!progress_) return;
    const std::uint64_t expected = progress_->expected;
    // An expected size of 0 means it is not known yet, and the bar stays busy.
    if (expected == 0) return;
    // Files are capped far below what the bar's int range holds.
    pb_download->setRange(0, static_cast<int>(std::min<std::uint64_t>(expected, update_max_file_bytes)));
    pb_download->setValue(static_cast<int>(std::min<std::uint64_t>(progress_->received, update_max_file_bytes)));
}

void Tf_updatefile::btn_nextClick() {
    // The caption is the state: download_next sets it once the last file has arrived, so changing
    // it elsewhere would change what a press does.
    if (btn_next->text() == update_install_caption) {
        install();
        return;
    }
    plan_ = plan_update(list_, proc_bbh);
    if (!plan_.refused.empty()) {
        notify(std::string(update_refused_text) + plan_.refused);
        btn_cancelClick();
        return;
    }
    btn_next->setEnabled(false);
    btn_cancel->setEnabled(false);
    btn_next->setText("正下载文件..");
    pb_all->setRange(0, static_cast<int>(plan_.pending.size()));
    pb_all->setValue(0);
    download_next(0);
}

// With two files the calls run with index 0, 1 and 2; the last equals the size of the plan and
// offers the install. An empty plan gets there on the first call.
void Tf_updatefile::download_next(std::size_t index) {
    if (index == plan_.pending.size()) {
        btn_next->setText(update_install_caption);
        btn_next->setEnabled(true);
        btn_cancel->setEnabled(true);
        return;
    }
    pb_download->setRange(0, 0);  // busy until the size is known
    // The job runs off the UI thread, so it gets its own copies and does not read members of the
    // dialog.
    const std::string address = address_;
    const update_entry entry = plan_.pending[index];
    const std::string folder = update_download_folder();
    // A new object for each file starts its counts afresh. The job shares ownership, so it can go
    // on using the object after the dialog has let go of it.
    progress_ = std::make_shared<update_progress>();
    Timer_progress->start();
    job_ = run_off_ui_thread<update_download>(
        this,
        [address, entry, folder, progress = progress_] { return download_update_file(address, entry, folder, progress); },
        [this, index](update_download result) {
            // Cleared first, so that downloading() is false and a cancel from here does not
            // abandon a job that has already ended.
            job_.reset();
            show_progress();
            Timer_progress->stop();
            pb_download->setValue(0);
            // The maximum is still 0 when no size became known, and the bar would go on running as
            // busy.
            if (pb_download->maximum() == 0) pb_download->setRange(0, 1);
            if (!result.ok) {
                notify(network_error_text);
                // One failed file gives up the whole update, before any target has been replaced.
                btn_cancelClick();
                return;
            }
            pb_all->setValue(static_cast<int>(index + 1));
            download_next(index + 1);
        });
}

void Tf_updatefile::install() {
    btn_next->setEnabled(false);
    btn_cancel->setEnabled(false);
    btn_next->setText("复制新文件..");
    // The three callbacks are optional, and calling an empty std::function would throw, so each is
    // tested first.
    if (save_user_files) save_user_files();
    const std::vector<std::string> failed = install_update_files(plan_);
    if (!failed.empty()) {
        std::string text = update_failed_text;
        for (const std::string& f : failed) text += "\n" + f;
        notify(text);
    }
    notify(update_restart_text);
    // After a failed copy no target is opened, but the steps below still run and the program still
    // ends.
    if (failed.empty() && open_file) {
        for (const update_entry& e : plan_.pending)
            if (e.run) open_file(program_file(e.target_path));
    }
    // Must come after the copy, which takes its files from this folder.
    clear_update_folder();
    accept();
    if (end_application) end_application();
}

void Tf_updatefile::btn_cancelClick() { reject(); }

// Closes the dialog without installing. The job is stopped and abandoned before the folder is
// emptied, so its result cannot start the next download.
void Tf_updatefile::reject() {
    Timer_progress->stop();
    if (progress_) progress_->stop = true;
    if (job_) {
        job_->abandon();
        job_.reset();
    }
    clear_update_folder();
    QDialog::reject();
}

}  // namespace luvaro
