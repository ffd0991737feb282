#include "app/ui/skin_commands.h"

#include <QAction>
#include <QFileDialog>
#include <filesystem>
#include <optional>
#include <system_error>

#include "data/data_globals.h"
#include "data/data_settings.h"
#include "platform/errors.h"
#include "platform/fault_notice.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "platform/notifier.h"
#include "platform/ui/tf_formwait.h"
#include "shell/startup.h"
#include "app/ui/tf_main.h"
#include "skin/skin_globals.h"
#include "skin/ui/skin_ui.h"

namespace luvaro {

std::function<QString(Tf_main&)> choose_skin_file = [](Tf_main& main) {
    return QFileDialog::getOpenFileName(&main, QString::fromUtf8("载入"), QString::fromStdString(program_folder),
                                        QString::fromUtf8("皮肤文件(*.skn)"));
};

namespace {

// The index is part of the data settings; a read-only run keeps it for
// this run only.
void save_skin_index() {
    if (read_only()) return;
    try {
        save_data_info();
    } catch (const io_error& e) {
        notify(e.what());
    }
}

void read_store() {
    install_skin_engine();
    if (SkinShelf1.Store.Count() == 0) load_skin_shelf(SkinShelf1, program_file("skins"));
}

// The engine lays a change on from a timer; a command lays it on inside its
// step, so the step's wait window can show while the windows change.
void lay_on_now() {
    if (skin_manager) skin_manager->RunRequested();
}

}  // namespace

void skin_at_start_up() {
    read_store();
    SkinSource1.Loaded();
    // nothing is shown yet: no skin to switch off
    if (data_settings.skin_index >= 0) apply_stored_skin();
}

void apply_stored_skin() {
    read_store();
    const int index = data_settings.skin_index;
    if (index < 0) {
        SkinSource1.SetActive(false);
        return;
    }
    if (index >= SkinShelf1.Store.Count()) {
        // the skin chosen is gone: the run goes without, and says why
        const std::string folder = program_file("skins");
        std::string why;
        std::error_code ec;
        if (const std::optional<std::string> problem = folder_problem(folder))
            why = "皮肤文件夹 " + folder + " 不能使用：" + *problem;
        else if (!std::filesystem::exists(folder, ec))
            why = "皮肤文件夹 " + folder + " 不存在";
        else
            why = "皮肤文件夹 " + folder + " 中只有 " + std::to_string(SkinShelf1.Store.Count()) + " 个皮肤文件（*.skn）";
        notify_fault("找不到所选的第 " + std::to_string(index + 1) + " 个皮肤：" + why + "。本次运行不用皮肤。");
        return;
    }
    // The skins as shipped are named SkinItem<n>.skn by their place: when the
    // folder holds such names but not the chosen one, the skin after it
    // would take its place without a word.
    const std::string chosen_name = "SkinItem" + std::to_string(index) + ".skn";
    bool shipped_names = false;
    bool chosen_there = false;
    for (int i = 0; i < SkinShelf1.Store.Count(); ++i) {
        const TSkinCollectionItem& item = SkinShelf1.Store.Items(i);
        shipped_names = shipped_names || item.Name.starts_with("SkinItem");
        chosen_there = chosen_there || std::filesystem::path(item.FileName).filename() == chosen_name;
    }
    if (shipped_names && !chosen_there) {
        notify_fault("找不到所选的皮肤文件 " + program_file("skins/" + chosen_name) + "。本次运行不用皮肤。");
        SkinSource1.SetActive(false);
        return;
    }
    // a skin that cannot be read is told by the load; the one shown before stays
    const bool readable = SkinShelf1.Store.Items(index).Problem.empty();
    SkinSource1.LoadFromStore(SkinShelf1, index);
    if (readable) SkinSource1.SetActive(true);
}

void n_changeskinClick() {
    const wait_step wait{std::string(configuring_text)};
    read_store();
    const int count = SkinShelf1.Store.Count();
    if (count == 0) {
        notify("没有找到可用的皮肤（skins 文件夹中的 *.skn 文件）。");
        return;
    }
    // Any stored index leads to a skin of the store, -1 (no skin) to the first.
    const int index = static_cast<int>(((static_cast<long long>(data_settings.skin_index) + 1) % count + count) % count);
    data_settings.skin_index = index;
    SkinSource1.LoadFromStore(SkinShelf1, index);
    SkinSource1.SetActive(true);
    lay_on_now();
    save_skin_index();
}

void N16Click(Tf_main& main) {
    read_store();
    const QString file = choose_skin_file(main);
    if (file.isEmpty()) return;
    const int loads = SkinSource1.loads();
    SkinSource1.SetSkinFile(file.toStdString());
    // The user asked to see this skin: a skin that loaded is shown, also when
    // 精简版皮肤 had switched skinning off (the saved index stays as it is).
    if (SkinSource1.loads() != loads) SkinSource1.SetActive(true);
}

void n_forbiddenskinClick() {
    const wait_step wait{std::string(configuring_text)};
    read_store();
    data_settings.skin_index = -1;
    SkinSource1.SetActive(false);
    lay_on_now();
    save_skin_index();
}

void install_skin_commands(Tf_main& main) {
    main.set_command("n_changeskin", [] { n_changeskinClick(); });
    main.set_command("N16", [&main] { N16Click(main); });
    // Loading a skin file is offered in the menu: a hidden item could not run.
    if (QAction* a = main.item("N16")) a->setVisible(true);
    main.set_command("n_forbiddenskin", [] { n_forbiddenskinClick(); });
}

}  // namespace luvaro
