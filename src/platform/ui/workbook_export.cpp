#include "platform/ui/workbook_export.h"

#include <QString>
#include <optional>

#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/tf_formwait.h"
#include "platform/workbook.h"

namespace luvaro {

bool export_workbook(const std::string& path, const std::string& sheet_name,
                     const std::vector<std::vector<std::string>>& rows, workbook_numbers numbers) {
    std::optional<std::string> failure;
    run_in_wait_window("正在导出数据，请稍候...", [&](wait_job_control&) {
        try {
            write_workbook(path, sheet_name, rows, numbers);
        } catch (const error& e) {
            failure = e.what();
        }
    });
    if (failure) {
        notify(*failure);
        return false;
    }
    open_written_file(QString::fromStdString(path));
    return true;
}

}  // namespace luvaro
