#include "data/draw_table.h"

#include "data/data_globals.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/errors.h"
#include "platform/fault_notice.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "platform/notifier.h"
#include "platform/refused_files.h"
#include "platform/text_codec.h"

namespace luvaro {
namespace {

constexpr std::int32_t capacity_step = 1000;

void put_le32(char* p, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::int32_t get_le32(const char* p) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

void check_field_index(int i) {
    if (i < 0 || i >= draw_field_count) throw range_error("字段序号越界");
}

// One sequence for every table, so that no two changes anywhere share a stamp.
std::atomic<std::uint64_t>& stamp_sequence() {
    static std::atomic<std::uint64_t> last{0};
    return last;
}

std::uint64_t next_stamp() { return ++stamp_sequence(); }

}  // namespace

void encode_draw_record(const draw_record& r, char* out) {
    std::memset(out, 0, draw_record_size);
    for (int i = 0; i < draw_field_count; ++i) put_le32(out + 4 * i, r.fields[static_cast<std::size_t>(i)]);
    std::uint8_t len = std::min<std::uint8_t>(r.text.length, draw_text_capacity);
    out[204] = static_cast<char>(len);
    std::memcpy(out + 205, r.text.bytes.data(), len);
}

draw_record decode_draw_record(const char* in) {
    draw_record r;
    for (int i = 0; i < draw_field_count; ++i) r.fields[static_cast<std::size_t>(i)] = get_le32(in + 4 * i);
    // a length byte above 40 cannot come from a sound file; keep what fits
    r.text.length = std::min<std::uint8_t>(static_cast<std::uint8_t>(in[204]), draw_text_capacity);
    std::memcpy(r.text.bytes.data(), in + 205, r.text.length);
    return r;
}

t_s_dm::t_s_dm() : records_(1) { Reset(); }

// ---------------------------------------------------------------- change log

t_s_dm::change_log::change_log(const change_log& other) : marks_(other.marks_), sizes_(other.sizes_) { mark_all(1); }

t_s_dm::change_log& t_s_dm::change_log::operator=(const change_log& other) {
    marks_ = other.marks_;
    sizes_ = other.sizes_;
    mark_all(1);
    return *this;
}

void t_s_dm::change_log::push(std::size_t field, change_mark m) {
    auto& marks = marks_[field];
    std::uint8_t& n = sizes_[field];
    // a change at or below a later-marked record covers that mark
    while (n > 0 && marks[n - 1].record >= m.record) --n;
    if (n == marks_per_field) {
        // the two oldest become one with the lower record: a cache asking
        // about a stamp between them rebuilds a little more, never less
        marks[1].record = marks[0].record;
        std::move(marks.begin() + 1, marks.end(), marks.begin());
        --n;
    }
    marks[n++] = m;
}

void t_s_dm::change_log::mark(int field, std::int32_t record) {
    push(static_cast<std::size_t>(field), {next_stamp(), record});
}

void t_s_dm::change_log::mark_all(std::int32_t record) {
    const change_mark m{next_stamp(), record};
    for (std::size_t i = 0; i < marks_.size(); ++i) push(i, m);
}

std::int32_t t_s_dm::change_log::first_changed_since(int field, std::uint64_t since) const {
    const auto& marks = marks_[static_cast<std::size_t>(field)];
    const std::uint8_t n = sizes_[static_cast<std::size_t>(field)];
    for (std::uint8_t k = 0; k < n; ++k)
        if (marks[k].stamp > since) return marks[k].record;
    return INT32_MAX;
}

std::int32_t t_s_dm::FirstChangedSince(int i, std::uint64_t since) const {
    check_field_index(i);
    return changes_.first_changed_since(i, since);
}

std::uint64_t t_s_dm::ChangeStamp() { return stamp_sequence().load(); }

void t_s_dm::touch_layout() { layout_stamp_ = next_stamp(); }

std::uint64_t t_s_dm::FieldStamp(int i) const {
    check_field_index(i);
    return std::max(layout_stamp_, field_stamps_[static_cast<std::size_t>(i)]);
}

void t_s_dm::Reset() {
    touch_layout();
    bool was_empty = count_ == 0;
    bof_ = eof_ = was_empty;
    count_ = 0;
    cursor_ = 0;
    capacity_ = 0;
    state_ = table_state::browse;
}

void t_s_dm::Clear(bool save) {
    Reset();
    if (save) Save();
}

void t_s_dm::resize_storage(std::int32_t slots) {
    records_.resize(static_cast<std::size_t>(std::max(slots, 1)));
}

void t_s_dm::grow_capacity_to(std::int32_t n) {
    if (n < capacity_) return;
    while (n >= capacity_) capacity_ += capacity_step;
    resize_storage(capacity_);
}

void t_s_dm::SetRecordCount(std::int32_t n) {
    if (n < 0) throw range_error("记录数不能为负");
    touch_layout();
    if (n >= capacity_) {
        grow_capacity_to(n);
    } else if (n < capacity_ - capacity_step) {
        capacity_ -= capacity_step;
        resize_storage(capacity_);
    }
    if (n >= capacity_) throw range_error("记录数超出容量");
    if (n > count_) changes_.mark_all(count_ + 1);  // the new records hold whatever the storage held
    if (n < cursor_) {
        if (n >= 1)
            SetRecNo(n);
        else
            cursor_ = 0;
    }
    count_ = n;
}

void t_s_dm::SetRecNo(std::int32_t n) {
    if (n < 1 || n > count_) return;
    cursor_ = n;
    bof_ = eof_ = false;
}

void t_s_dm::First() {
    SetRecNo(1);
    eof_ = count_ == 0;
}

void t_s_dm::Last() {
    SetRecNo(count_);
    bof_ = count_ == 0;
}

void t_s_dm::Next() {
    if (cursor_ < count_) {
        ++cursor_;
        eof_ = false;
    } else {
        eof_ = true;
    }
    bof_ = false;
}

void t_s_dm::Prior() {
    if (cursor_ >= 2) {
        --cursor_;
        bof_ = false;
    } else {
        bof_ = true;
    }
    eof_ = false;
}

std::int32_t t_s_dm::MoveBy(std::int32_t n) {
    bof_ = eof_ = false;
    if (count_ == 0) {
        // no record to stand on: the cursor stays 0 and the move is reported as
        // none; a target of 0 or below is the begin, as on a table with records
        (n <= 0 ? bof_ : eof_) = true;
        return 0;
    }
    std::int64_t target = static_cast<std::int64_t>(cursor_) + n;
    std::int32_t old = cursor_;
    if (target >= 1 && target <= count_) {
        cursor_ = static_cast<std::int32_t>(target);
        return n;
    }
    if (target > count_) {
        cursor_ = count_;
        eof_ = true;
        return count_ - old;
    }
    cursor_ = 1;
    bof_ = true;
    return 1 - old;
}

std::int32_t t_s_dm::FieldValue(int i) const {
    check_field_index(i);
    return current().fields[static_cast<std::size_t>(i)];
}

void t_s_dm::SetFieldValue(int i, std::int32_t v) {
    check_field_index(i);
    switch (state_) {
        case table_state::edit:
            current().fields[static_cast<std::size_t>(i)] = v;
            field_stamps_[static_cast<std::size_t>(i)] = next_stamp();
            changes_.mark(i, cursor_);
            break;
        case table_state::search:
            key_field_ = i;
            key_value_ = v;
            break;
        case table_state::browse:
            notify("现在不是修改状态，不能修改字段值");
            break;
    }
}

bool t_s_dm::GotoKey() {
    if (state_ != table_state::search) return false;
    std::int32_t lo = 1;
    std::int32_t hi = count_;
    const auto key = static_cast<std::size_t>(key_field_);
    while (lo <= hi) {
        std::int32_t mid = lo + (hi - lo) / 2;
        std::int32_t v = records_[static_cast<std::size_t>(mid)].fields[key];
        if (v == key_value_) {
            cursor_ = mid;
            bof_ = eof_ = false;
            return true;
        }
        if (key_value_ < v)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return false;
}

void t_s_dm::Append() {
    SetRecordCount(count_ + 1);
    cursor_ = count_;
    current() = draw_record{};
    state_ = table_state::edit;
    bof_ = eof_ = false;
}

void t_s_dm::AppendRecords(std::span<const draw_record> records) {
    if (records.empty()) return;
    if (records.size() >= static_cast<std::size_t>(INT32_MAX - count_)) throw range_error("记录数超出容量");
    const std::int32_t first = count_ + 1;
    const auto n = static_cast<std::int32_t>(records.size());
    grow_capacity_to(count_ + n);
    std::copy(records.begin(), records.end(), records_.begin() + first);
    for (std::int32_t k = first; k < first + n; ++k) {
        short_text& t = records_[static_cast<std::size_t>(k)].text;
        t.length = std::min<std::uint8_t>(t.length, draw_text_capacity);
    }
    count_ += n;
    // One stamp stands for every record and field written: a cache that was
    // built before rebuilds from the first new record, as after Append and
    // SetFieldValue one by one.
    touch_layout();
    changes_.mark_all(first);
    cursor_ = count_;
    state_ = table_state::edit;
    bof_ = eof_ = false;
}

void t_s_dm::Delete(bool save) {
    if (count_ == 0) {
        // nothing to remove
    } else if (count_ == 1) {
        touch_layout();
        count_ = 0;
        cursor_ = 0;
        bof_ = eof_ = true;
    } else if (cursor_ == count_) {
        SetRecordCount(count_ - 1);  // the cursor follows to the new last record
    } else if (cursor_ >= 1) {
        auto first = records_.begin() + cursor_;
        std::move(first + 1, records_.begin() + count_ + 1, first);
        changes_.mark_all(cursor_);
        SetRecordCount(count_ - 1);
    }
    if (save) Save();
}

short_text t_s_dm::GetShortText() const { return current().text; }

void t_s_dm::SetShortText(const short_text& t) {
    short_text& dst = current().text;
    dst = t;
    dst.length = std::min<std::uint8_t>(t.length, draw_text_capacity);
}

std::string t_s_dm::GetText() const { return gbk_to_utf8(current().text.view()); }

void t_s_dm::SetText(std::string_view utf8) {
    std::string gbk = utf8_to_gbk_limited(utf8, draw_text_capacity);
    short_text t;
    t.length = static_cast<std::uint8_t>(gbk.size());
    std::memcpy(t.bytes.data(), gbk.data(), gbk.size());
    current().text = t;
}

t_s_dm::disk_identity t_s_dm::identify(const std::string& path) {
    disk_identity d;
    d.known = true;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return d;
    d.present = true;
    d.device = static_cast<std::uint64_t>(st.st_dev);
    d.inode = static_cast<std::uint64_t>(st.st_ino);
    d.size = static_cast<std::uint64_t>(st.st_size);
    d.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return d;
}

bool t_s_dm::Open() {
    damaged_ = false;
    refused_ = false;
    kept_original_.clear();
    disk_ = {};
    // Only a missing file is made: anything else standing at the path (a
    // FIFO, a folder) is refused by the read below, and left as it is.
    std::error_code ec;
    const bool missing =
        std::filesystem::symlink_status(file_name_, ec).type() == std::filesystem::file_type::not_found;
    // a file the player let another program delete stays deleted
    if (missing && (write_refused(file_name_) || deleted_draw_files.contains(file_name_))) {
        // A read-only run shows a missing history as empty, without the file.
        SetRecordCount(0);
        disk_ = identify(file_name_);
        disk_bytes_.clear();
        mark_unchanged();
        return true;
    }
    if (missing) {
        try {
            write_file_atomic(file_name_, {});
        } catch (const io_error&) {
            return false;
        }
        if (!file_exists(file_name_)) return false;
    }
    read_whole_file();
    return true;
}

void t_s_dm::read_whole_file() {
    std::error_code ec;
    if (std::filesystem::symlink_status(file_name_, ec).type() == std::filesystem::file_type::not_found) {
        SetRecordCount(0);
        disk_ = identify(file_name_);
        disk_bytes_.clear();
        mark_unchanged();
        return;
    }
    std::string bytes;
    try {
        bytes = read_file(file_name_, max_draw_file_bytes);
    } catch (const error&) {
        // refused unread: no save of this run may replace what is on disk
        damaged_ = true;
        SetRecordCount(0);
        mark_unchanged();
        throw;
    }
    disk_ = identify(file_name_);
    disk_bytes_ = bytes;
    const std::size_t whole = bytes.size() / draw_record_size;
    const std::size_t trailing = bytes.size() % draw_record_size;
    take_records(bytes);
    mark_unchanged();
    if (trailing != 0) {
        // A file cut in the middle of a record: the next save would write one
        // record less, so the bytes as they are go aside first.
        const std::string kept = KeepOriginal();
        // a run that cannot write the part it read reads the file again at
        // each switch to the game: told once
        notify_fault("开奖数据文件 " + file_name_ + " 末尾有 " + std::to_string(trailing) +
               " 个字节不足一条记录，已忽略；其余 " + std::to_string(whole) + " 条记录已读入。" +
               (kept.empty() ? "原文件暂时无法另存，保存前将再次尝试，在另存之前不会覆盖它。"
                             : "原文件已原样另存为 " + kept + "。"));
    }
    if (read_check_) read_check_(*this, true);
}

void t_s_dm::take_records(std::string_view bytes) {
    const std::size_t whole = bytes.size() / draw_record_size;
    SetRecordCount(0);
    if (whole >= static_cast<std::size_t>(INT32_MAX)) throw range_error("记录数超出容量");
    // Decoded straight into the storage, with one change mark for the whole
    // file rather than one per record.
    grow_capacity_to(static_cast<std::int32_t>(whole));
    for (std::size_t k = 0; k < whole; ++k)
        records_[k + 1] = decode_draw_record(bytes.data() + k * draw_record_size);
    if (whole > 0) {
        count_ = static_cast<std::int32_t>(whole);
        touch_layout();
        changes_.mark_all(1);
    }
    SetRecNo(count_);
}

t_s_dm::file_now t_s_dm::judge_file_now() const {
    file_now now;
    if (!file_exists(file_name_)) {
        now.changes = "已删除该文件";
        return now;
    }
    std::string bytes;
    try {
        bytes = read_file(file_name_, max_draw_file_bytes);
    } catch (const error& e) {
        now.changes = std::string("文件现在读不出：") + e.what();
        return now;
    }
    // judged as the read after 否 would take it, on a scratch table
    t_s_dm scratch;
    scratch.file_name_ = file_name_;
    scratch.take_records(bytes);
    if (read_check_) read_check_(scratch, false);
    if (scratch.Refused()) {
        now.refused = true;
        now.changes = "文件现在已损坏：其中 " + std::to_string(bytes.size() / draw_record_size) +
                      " 条记录大半不是本彩种的开奖，不能作为开奖历史读入";
        return now;
    }
    now.changes = draw_changes_text(disk_bytes_, scratch.records_bytes());
    if (now.changes.empty()) now.changes = "开奖记录与读入时相同（只改了文件本身）";
    return now;
}

void t_s_dm::Refuse() {
    SetRecordCount(0);
    damaged_ = true;
    refused_ = true;
    mark_unchanged();
}

std::string t_s_dm::records_bytes() const {
    std::string bytes(static_cast<std::size_t>(count_) * draw_record_size, '\0');
    for (std::int32_t k = 1; k <= count_; ++k)
        encode_draw_record(records_[static_cast<std::size_t>(k)],
                           bytes.data() + static_cast<std::size_t>(k - 1) * draw_record_size);
    return bytes;
}

void t_s_dm::mark_unchanged() {
    baseline_ = records_bytes();
    baseline_known_ = true;
}

bool t_s_dm::Changed() const { return !baseline_known_ || records_bytes() != baseline_; }

std::string t_s_dm::overwrite_question(const std::string& theirs) const {
    std::string ours = draw_changes_text(baseline_, records_bytes());
    if (ours.empty()) ours = "开奖记录的顺序或附加文字有改动";
    return "开奖数据文件 " + file_name_ + " 在本程序读入之后被其他程序改动过。\n其他程序：" + theirs + "。\n本程序：" +
           ours + "（尚未保存）。\n是否用本程序中的数据覆盖它？选“是”则其他程序的改动丢失；选“否”则保留其他程序的文件，本程序的改动放弃。";
}

std::string t_s_dm::KeepOriginal() {
    damaged_ = true;
    if (!kept_original_.empty()) return kept_original_;
    try {
        kept_original_ = keep_damaged_copy(file_name_, read_file(file_name_, max_draw_file_bytes));
    } catch (const error&) {
        return {};
    }
    return kept_original_;
}

bool t_s_dm::Save() {
    // Nothing changed here: nothing to write, nothing to ask (a file another
    // program changed meanwhile stands as it is).
    if (!Changed()) {
        failure_told_.clear();
        state_ = table_state::browse;
        return true;
    }
    // A read-only run says so rather than asking about the file first.
    if (write_refused(file_name_)) throw io_error(read_only_message() + "\n未能保存：" + file_name_);
    if (refused_)
        throw io_error("开奖数据文件 " + file_name_ + " 未能读入，本程序中的改动未保存：为免丢失其中原有的数据，本次运行不会覆盖它。");
    if (damaged_ && kept_original_.empty() && file_exists(file_name_) && KeepOriginal().empty())
        throw io_error("开奖数据文件 " + file_name_ + " 读入时已损坏，且原文件无法另存；为免丢失原有数据，未保存。");
    if (disk_.known && identify(file_name_) != disk_) {
        const file_now now = judge_file_now();
        if (!confirm(overwrite_question(now.changes), "确认")) {
            if (now.refused) {
                // Nothing of a file the start would refuse is taken: the
                // draws here stay (unsaved, named at exit) and the file as
                // it is, written over by no save of this run.
                refused_ = true;
                state_ = table_state::browse;
                return false;
            }
            // The other program's file stands: what it holds now is the history.
            damaged_ = false;
            kept_original_.clear();
            read_whole_file();
            if (!disk_.present) deleted_draw_files.insert(file_name_);
            state_ = table_state::browse;
            return false;
        }
        // overwritten at the player's word, but its bytes are kept: the
        // damage may be all that is left of a history
        if (now.refused) {
            kept_original_.clear();
            if (KeepOriginal().empty())
                throw io_error("开奖数据文件 " + file_name_ + " 已损坏，且原文件无法另存；为免丢失原有数据，未保存。");
        }
    }
    // An empty history needs no file: none is made where there is none.
    if (count_ == 0 && !identify(file_name_).present) {
        state_ = table_state::browse;
        mark_unchanged();
        return true;
    }
    touch_layout();
    changes_.mark_all(1);  // sorted
    auto first = records_.begin() + 1;
    std::stable_sort(first, first + count_,
                     [](const draw_record& a, const draw_record& b) { return a.fields[0] < b.fields[0]; });
    std::string bytes(static_cast<std::size_t>(count_) * draw_record_size, '\0');
    for (std::int32_t k = 1; k <= count_; ++k)
        encode_draw_record(records_[static_cast<std::size_t>(k)],
                           bytes.data() + static_cast<std::size_t>(k - 1) * draw_record_size);
    try {
        write_file_atomic(file_name_, bytes);
    } catch (const io_error& e) {
        // what is lost if no save gets through, named by issue
        const std::string unsaved = UnsavedDrawsText();
        throw io_error(unsaved.empty() ? std::string(e.what()) : std::string(e.what()) + "\n" + unsaved);
    }
    disk_ = identify(file_name_);
    disk_bytes_ = std::move(bytes);
    mark_unchanged();
    failure_told_.clear();
    damaged_ = false;
    state_ = table_state::browse;
    return true;
}

std::string draw_changes_text(std::string_view from, std::string_view to) {
    std::set<std::string_view> in_from;
    std::set<std::int32_t> issues_from;
    for (std::size_t at = 0; at + draw_record_size <= from.size(); at += draw_record_size) {
        in_from.insert(from.substr(at, draw_record_size));
        issues_from.insert(decode_draw_record(from.data() + at).fields[0]);
    }
    std::vector<std::int32_t> added, changed;
    std::set<std::int32_t> issues_to;
    for (std::size_t at = 0; at + draw_record_size <= to.size(); at += draw_record_size) {
        const std::int32_t issue = decode_draw_record(to.data() + at).fields[0];
        issues_to.insert(issue);
        if (in_from.contains(to.substr(at, draw_record_size))) continue;
        (issues_from.contains(issue) ? changed : added).push_back(issue);
    }
    std::vector<std::int32_t> removed;
    for (std::int32_t issue : issues_from)
        if (!issues_to.contains(issue)) removed.push_back(issue);
    const auto listed = [](const char* what, std::vector<std::int32_t> issues) -> std::string {
        if (issues.empty()) return {};
        std::sort(issues.begin(), issues.end());
        constexpr std::size_t shown = 10;
        std::string out = what;
        for (std::size_t i = 0; i < issues.size() && i < shown; ++i)
            out += (i == 0 ? "第" : "、第") + std::to_string(issues[i]) + "期";
        if (issues.size() > shown) out += "等共" + std::to_string(issues.size()) + "期";
        return out;
    };
    std::string parts;
    for (const std::string& p : {listed("新加", added), listed("改动", changed), listed("删除", removed)})
        if (!p.empty()) parts += (parts.empty() ? "" : "；") + p;
    return parts;
}

std::string t_s_dm::UnsavedDrawsText() const {
    const std::string parts = draw_changes_text(baseline_, records_bytes());
    if (parts.empty()) return {};
    return "未能保存的开奖：" + parts + "。它们只在本程序中，没有保存成功就退出本程序会丢失。";
}

bool t_s_dm::FailureTold(const std::string& text) {
    if (failure_told_ == text) return true;
    failure_told_ = text;
    return false;
}

std::string changes_dropped_text(const t_s_dm& table) {
    if (table.Refused() && table.Changed())
        return "开奖数据文件 " + table.GetFileName() + " 已被其他程序改动，现在已损坏。按您的选择没有覆盖它，也没有读入它："
               "本程序中的开奖保留，但本次运行不会再保存到该文件（退出时会列出未保存的开奖）。";
    return changes_dropped_text(table.GetFileName());
}

std::string changes_dropped_text(const std::string& path) {
    if (!file_exists(path))
        return "开奖数据文件 " + path + " 已被其他程序删除，按您的选择没有重建它：本次运行该彩种的开奖历史为空，"
               "本程序中未保存的改动已放弃。";
    return "开奖数据文件 " + path + " 已被其他程序改动，按您的选择没有覆盖它：已读入该文件现在的内容，本程序中未保存的改动已放弃。";
}

void t_s_dm::CopyTo(t_s_dm& other) {
    std::int32_t here = cursor_;
    other.Clear(false);
    for (std::int32_t k = 1; k <= count_; ++k) {
        other.Append();
        other.current() = records_[static_cast<std::size_t>(k)];
    }
    SetRecNo(here);
}

}  // namespace luvaro
