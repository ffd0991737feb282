#pragma once
// The online file update dialog "在线文件更新": the first press of btn_next
// downloads the newer files of the notice's update list into updt/ (one file
// at a time on a worker thread), the second copies them over their targets,
// records the new version and ends the program.
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "platform/background_job.h"
#include "shell/file_update.h"

namespace luvaro {

// The dialog 在线文件更新: the newer program files at the update address, downloaded on request.
class Tf_updatefile final : public QDialog {
    Q_OBJECT
public:
    // list: the notice's update list; address: where the files are fetched.
    Tf_updatefile(std::string list, std::string address, QWidget* parent = nullptr);
    ~Tf_updatefile() override;

    QPushButton* btn_next = nullptr;    // 开始更新 / 完成升级
    QPushButton* btn_cancel = nullptr;  // 暂不更新
    QLabel* Label1 = nullptr;
    QProgressBar* pb_all = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* pb_download = nullptr;
    // Shows the bytes of the file under way on pb_download while it comes.
    QTimer* Timer_progress = nullptr;

    void btn_nextClick();
    void btn_cancelClick();
    // Closing the dialog (Esc, the window's close button) cancels as
    // btn_cancel does, also while a file is downloading: its result is dropped.
    void reject() override;

    // Runs before the first file is copied: what the user changed in this run
    // is saved then, and the program ends after the copy without saving
    // again, so nothing of this run is written over a file the update brought.
    std::function<void()> save_user_files;
    // Runs once the files are installed, to end the program.
    std::function<void()> end_application;
    // Opens a target marked "r" with the desktop's opener.
    std::function<void(const std::string& path)> open_file;

    const update_plan& plan() const { return plan_; }
    bool downloading() const { return job_ != nullptr; }

private:
    void download_next(std::size_t index);
    void install();

    std::string list_;
    std::string address_;
    update_plan plan_;
    void show_progress();

    std::shared_ptr<job_ticket> job_;
    std::shared_ptr<update_progress> progress_;
};

inline constexpr const char* update_install_caption = "完成升级";

}  // namespace luvaro
