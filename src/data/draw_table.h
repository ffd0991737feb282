#pragma once
// t_s_dm: a draw history in memory, a growable array of fixed-size draw records
// with a one-based cursor, a small edit/search/browse state machine and
// whole-file load and save. The record layout is the draw file's layout.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace luvaro {

inline constexpr int draw_field_count = 51;        // fields 0..50
inline constexpr int draw_text_capacity = 40;      // bytes of the draw-time text
inline constexpr std::size_t draw_record_size = 248;
// The largest draw file read: a million draws, centuries of daily draws and
// decades of the fastest games.
inline constexpr std::uintmax_t max_draw_file_bytes = draw_record_size * 1000000;
inline constexpr std::int32_t forecast_issue = 2111111111;  // the row "预测区"

// The draw-time text as stored: a length byte and up to 40 GBK bytes.
struct short_text {
    std::uint8_t length = 0;
    std::array<char, draw_text_capacity> bytes{};

    std::string_view view() const { return {bytes.data(), length}; }
    bool operator==(const short_text& o) const { return view() == o.view(); }
};

struct draw_record {
    std::array<std::int32_t, draw_field_count> fields{};
    short_text text;
};

// Record <-> its 248 bytes on disk (little-endian, field i at 4*i, text length at
// 204, text bytes at 205, three padding bytes written as zero).
void encode_draw_record(const draw_record& r, char* out);
draw_record decode_draw_record(const char* in);

// A draw table: the draws of one game in memory, with a cursor, kept in .rec files.
class t_s_dm {
public:
    enum class table_state : std::uint8_t { edit = 0, search = 1, browse = 2 };

    t_s_dm();

    void Reset();
    void Clear(bool save);

    const std::string& GetFileName() const { return file_name_; }
    // Another file: what was known of the previous one's state on disk goes.
    void SetFileName(std::string name) {
        file_name_ = std::move(name);
        disk_ = {};
        damaged_ = false;
        refused_ = false;
        kept_original_.clear();
        baseline_known_ = false;
    }

    std::int32_t RecordCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    void SetRecordCount(std::int32_t n);
    std::int32_t Capacity() const { return capacity_; }

    std::int32_t RecNo() const { return cursor_; }
    void SetRecNo(std::int32_t n);
    void First();
    void Last();
    void Next();
    void Prior();
    std::int32_t MoveBy(std::int32_t n);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }

    // Field i (0..50) of the current record; another i is a range error.
    std::int32_t FieldValue(int i) const;
    // Edit state: stores v. Search state: sets the key field and value. Browse
    // state: tells the user the table is not being edited and stores nothing.
    void SetFieldValue(int i, std::int32_t v);

    void Edit() { state_ = table_state::edit; }
    void SetKey() { state_ = table_state::search; }
    bool GotoKey();
    table_state State() const { return state_; }

    // Adds a record after the last one and makes it current. The new record is
    // all zeros (fields and text), whatever the storage held before.
    void Append();
    // Appends copies of records as Append and a SetFieldValue of every field
    // would, but as one change for caches: for filling a table in one go.
    // The records must not be this table's own.
    void AppendRecords(std::span<const draw_record> records);
    void Delete(bool save);

    short_text GetShortText() const;
    void SetShortText(const short_text& t);
    // The draw-time text as UTF-8.
    std::string GetText() const;
    // Stores utf8 as GBK, cut to 40 bytes on a character boundary.
    void SetText(std::string_view utf8);

    // Loads the whole file (creating it empty when missing; in a read-only run
    // a missing file is an empty history); false only when it can neither be
    // found nor created. Whole records are kept; trailing bytes
    // that do not make a record make the file damaged (see KeepOriginal) and
    // are reported to the user with the name of the kept copy. A file that
    // cannot be read, is larger than max_draw_file_bytes or does not fit in
    // memory raises io_error (out_of_memory_error); the table is then empty
    // and marked damaged, so that no save replaces the file.
    bool Open();
    // The check every read of this table's file passes (Open, and the file
    // taken as it is now after 否 to overwriting another program's change):
    // for a game's history, the records that cannot be its draws are set aside
    // or the file is refused whole (set_aside_foreign_draws). With tell false
    // it only judges a scratch table (the file as it is now, before the
    // question about it): nothing told, no copy kept. None by default: the
    // records are taken as they are.
    using read_check = std::function<void(t_s_dm& table, bool tell)>;
    void SetReadCheck(read_check check) { read_check_ = std::move(check); }
    // Sorts by issue (stable) and writes the whole file atomically; the state
    // becomes browse; true. Raises io_error when the file cannot be written
    // or was refused whole (Refuse). A file that loaded damaged is first kept
    // aside (no save without that copy). A file that another program changed
    // on disk since it was read or written here (size, time or identity) is
    // overwritten only when the user says yes; on no, nothing is written, the
    // table takes the file as it now is on disk (a file gone since is an
    // empty history, not made again), this table's unsaved changes are
    // dropped, and false comes back: the caller tells the user with
    // changes_dropped_text. The file as it is now passes the read check before
    // the question: one the check refuses whole is said to be damaged (no
    // garbage listed as draws); on yes it is kept aside (KeepOriginal) before
    // it is overwritten, on no nothing of it is taken: this table keeps its
    // records, unsaved, and is refused (Refused), so that no save of this run
    // writes over the file.
    bool Save();
    // Whether the records differ from those last read from the file or saved
    // to it (or the table was never read nor saved). Save writes only then.
    bool Changed() const;
    // The records now held count as what was read (a reader that set some
    // aside): no save writes them until they change.
    void TakeAsRead() { mark_unchanged(); }

    // The draws that differ from those this table last read or wrote, by
    // issue ("未能保存的开奖：新加第2026222期…"); empty when none. A save
    // that fails to write adds it to its message.
    std::string UnsavedDrawsText() const;
    // Whether a failed save that raised text was told already (and, when not,
    // notes it told): the same failure is told once until a save succeeds.
    bool FailureTold(const std::string& text);

    // Marks the file as loaded with a problem and keeps its bytes as they are
    // on disk beside it, as <file>.damaged (or .damaged.2, .3, ... when that
    // name holds other bytes). Returns the copy's path; when the copy cannot be
    // written, an empty text, and Save will try again before it writes.
    std::string KeepOriginal();
    // The copy made by KeepOriginal; empty when the file loaded sound.
    const std::string& KeptOriginal() const { return kept_original_; }
    // The file loaded with a problem (or could not be read) and has not been
    // saved since: what memory holds is not all the file holds.
    bool Damaged() const { return damaged_; }

    // The file as a whole is not taken (it cannot be this game's history):
    // the table empties, the file is left as it is on disk, without a
    // .damaged copy, and no save of this table writes it until another file
    // is opened.
    void Refuse();
    bool Refused() const { return refused_; }

    // Replaces other's records with a copy of this table's records.
    void CopyTo(t_s_dm& other);

    // Direct access for bulk readers; r in 1..RecordCount().
    const draw_record& Record(std::int32_t r) const { return records_[static_cast<std::size_t>(r)]; }

    // For caches of values derived from the records: a number that changes
    // whenever records are added, removed, loaded or reordered or field i of a
    // record is written, and that never comes back (stamps are unique across
    // all tables, and a copied table carries its source's). Equal stamps mean
    // field i reads the same in every record. Moving the cursor keeps it.
    std::uint64_t FieldStamp(int i) const;

    // For caches of values computed from the first records of the table: the
    // lowest record whose field i was written, or which was added, replaced or
    // moved, after `since` (a value of ChangeStamp()); INT32_MAX when none was.
    // Removing records from the end changes no remaining record and counts
    // for nothing here; a cache compares the record count itself. A copied
    // table counts as changed from record 1. The answer may be lower than the
    // truth (a cache then rebuilds more than it needs), never higher.
    std::int32_t FirstChangedSince(int i, std::uint64_t since) const;
    // The stamp of the latest change of any table.
    static std::uint64_t ChangeStamp();

private:
    // Per field, where the changes since a stamp begin: a few (stamp, record)
    // marks, stamps and records both rising, so that the lowest record changed
    // after a stamp is the record of the first mark after it.
    class change_log {
    public:
        change_log() = default;
        // A copy stands for a whole new set of records.
        change_log(const change_log& other);
        change_log& operator=(const change_log& other);
        void mark(int field, std::int32_t record);
        void mark_all(std::int32_t record);
        std::int32_t first_changed_since(int field, std::uint64_t since) const;

    private:
        struct change_mark {
            std::uint64_t stamp = 0;
            std::int32_t record = 0;
        };
        static constexpr std::size_t marks_per_field = 8;
        void push(std::size_t field, change_mark m);
        std::array<std::array<change_mark, marks_per_field>, draw_field_count> marks_{};
        std::array<std::uint8_t, draw_field_count> sizes_{};
    };

    draw_record& current() { return records_[static_cast<std::size_t>(cursor_)]; }
    const draw_record& current() const { return records_[static_cast<std::size_t>(cursor_)]; }
    void resize_storage(std::int32_t slots);
    // The storage steps that adding records one by one up to n would take.
    void grow_capacity_to(std::int32_t n);
    void touch_layout();

    // The draw file as this table last read or wrote it.
    struct disk_identity {
        bool known = false;
        bool present = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t mtime_ns = 0;
        bool operator==(const disk_identity&) const = default;
    };
    static disk_identity identify(const std::string& path);
    // Reads the file into the table; a missing one is an empty history. The
    // read check runs on what was read.
    void read_whole_file();
    // Whole records of bytes into the table, replacing what it held.
    void take_records(std::string_view bytes);
    // The file as a read would take it now, for the question before
    // overwriting it.
    struct file_now {
        std::string changes;   // what the other program changed, in words
        bool refused = false;  // the read check refuses it whole
    };
    file_now judge_file_now() const;
    read_check read_check_;
    disk_identity disk_;
    std::string disk_bytes_;     // the file's bytes as last read or written here
    // The records as last read or saved, in memory order: what Changed compares.
    std::string baseline_;
    bool baseline_known_ = false;
    std::string records_bytes() const;
    void mark_unchanged();
    // The question before overwriting a file another program changed: what
    // that program and this run each hold that the other does not.
    std::string overwrite_question(const std::string& theirs) const;
    std::string failure_told_;   // the failed save told since the last good one
    bool damaged_ = false;
    bool refused_ = false;
    std::string kept_original_;

    std::uint64_t layout_stamp_ = 0;
    std::array<std::uint64_t, draw_field_count> field_stamps_{};
    change_log changes_;

    std::vector<draw_record> records_;  // slot 0 unused
    table_state state_ = table_state::browse;
    bool eof_ = false;
    bool bof_ = false;
    std::string file_name_;
    std::int32_t count_ = 0;
    std::int32_t cursor_ = 0;
    std::int32_t capacity_ = 0;
    std::int32_t key_field_ = 0;
    std::int32_t key_value_ = 0;
};

// What the user is told when the answer to overwriting a draw file another
// program changed was no: the file as it is now is taken, this program's
// unsaved changes are dropped.
std::string changes_dropped_text(const std::string& path);
// The same for table after Save returned false: when the file was damaged and
// not taken (the table refused, its records kept), that is what it says.
std::string changes_dropped_text(const t_s_dm& table);

// The draws of `to` that are new, changed or gone against `from` (each the
// bytes of whole draw records), by issue: "新加第2026222期；删除第2026001期";
// empty when both hold the same draws.
std::string draw_changes_text(std::string_view from, std::string_view to);

// Keeps the cursor of a table where it was when the guard was made, on every
// path out of a scope that walks the table.
class cursor_guard {
public:
    explicit cursor_guard(t_s_dm& t) : table_(t), recno_(t.RecNo()) {}
    ~cursor_guard() { table_.SetRecNo(recno_); }
    cursor_guard(const cursor_guard&) = delete;
    cursor_guard& operator=(const cursor_guard&) = delete;

private:
    t_s_dm& table_;
    std::int32_t recno_;
};

}  // namespace luvaro
