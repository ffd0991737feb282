/*
 * Runs a spreadsheet export as a long job and opens the file once it is written. Both overloads
 * pass the result out of the worker through captured locals, which are read after run_long_job
 * returns; notify and open_written_file are called only then. They differ in what the worker does:
 * one writes rows it was given, the other makes them first.
 */
#include "platform/ui/workbook_export.h"

#include <QString>
#include <optional>

#include "platform/errors.h"
#include "platform/notifier.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/tf_formwait.h"
#include "platform/ui/ui_job.h"
#include "platform/workbook.h"

namespace luvaro {

bool export_workbook(std::string_view command, const std::string& path, const std::string& sheet_name,
                     const std::vector<std::vector<std::string>>& rows, workbook_numbers numbers) {
    std::optional<std::string> failure;
    bool written = false;
    const bool finished = run_long_job(command, "正在导出数据，请稍候...", [&](wait_job_control& control) {
        try {
            written = write_workbook(path, sheet_name, rows, numbers,
                                     [&control](std::uint64_t done, std::uint64_t total) {
                                         return control.progress(done, total);
                                     });
        } catch (const error& e) {
            failure = e.what();
        }
    });
    // Looked at before the stop, so a write that failed is told even when a stop was asked for
    // too.
    if (failure) {
        notify(*failure);
        return false;
    }
    if (!finished || !written) return false;
    open_written_file(QString::fromStdString(path));
    return true;
}

bool export_workbook(std::string_view command, const std::string& path, const std::string& sheet_name,
                     const std::function<sheet_rows()>& make_rows, workbook_numbers numbers) {
    std::optional<std::string> failure;
    bool written = false;
    run_long_job(command, "正在导出数据，请稍候...", [&](wait_job_control& control) {
        // Two steps, making and writing. A stop during make_rows is seen at progress(1, 2) and
        // skips the write; the write itself gets no go_on, so from there written alone decides the
        // result.
        control.total = 2;
        const sheet_rows rows = make_rows();
        if (!control.progress(1, 2)) return;
        try {
            written = write_workbook(path, sheet_name, rows, numbers);
        } catch (const error& e) {
            failure = e.what();
        }
        control.done = 2;
    });
    if (failure) {
        notify(*failure);
        return false;
    }
    // stopped before the write: nothing to open
    if (!written) return false;
    open_written_file(QString::fromStdString(path));
    return true;
}

}  // namespace luvaro
