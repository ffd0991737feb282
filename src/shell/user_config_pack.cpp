#include "shell/user_config_pack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <new>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "platform/system_error_text.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t header_size = 9;
constexpr std::size_t chunk = 16384;

std::string damaged(const std::string& why) { return "用户配置文件已损坏，未载入任何文件：" + why; }

// "256 MiB" for whole mebibytes, else the bytes.
std::string size_text(std::uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " 字节";
}

std::string too_large_text(std::uint64_t limit) {
    return "用户配置文件解压后的文件超过" + size_text(limit) + "的上限，未载入任何文件。";
}

// Raised inside a job when the user asked it to stop; never leaves this file.
struct stop_signal {};
// Raised by the inflater when the output passes its limit.
struct over_limit {};

// Inflates one whole zlib stream of exactly `size` input bytes, which `read`
// supplies chunk by chunk, handing the output to sink. io_error when the
// stream is damaged or does not end exactly with its input; over_limit as
// soon as the output passes limit bytes. tick runs once a chunk.
void inflate_stream(const std::function<void(char*, std::size_t)>& read, std::uint64_t size, std::uint64_t limit,
                    const std::function<void(const char*, std::size_t)>& sink, const std::function<void()>& tick) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw io_error("zlib 初始化失败");
    struct ender {
        z_stream* z;
        ~ender() { inflateEnd(z); }
    } end_guard{&z};
    char in[chunk];
    char out[chunk];
    std::uint64_t left = size;
    std::uint64_t produced_total = 0;
    int rc = Z_OK;
    for (;;) {
        if (tick) tick();
        if (z.avail_in == 0 && left > 0) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof in));
            read(in, n);
            z.next_in = reinterpret_cast<Bytef*>(in);
            z.avail_in = static_cast<uInt>(n);
            left -= n;
        }
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = sizeof out;
        // With all input given, inflate still hands out what it holds; it
        // answers Z_BUF_ERROR once nothing is left and the stream has not ended.
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const std::size_t produced = sizeof out - z.avail_out;
        produced_total += produced;
        if (produced_total > limit) throw over_limit{};
        if (produced > 0) sink(out, produced);
        if (rc == Z_STREAM_END) break;
    }
    if (rc != Z_STREAM_END || z.avail_in != 0 || left != 0) throw io_error("数据块无法解压");
}

void inflate_into(std::string_view block, std::uint64_t limit, const std::function<void(const char*, std::size_t)>& sink) {
    std::size_t at = 0;
    inflate_stream(
        [&](char* to, std::size_t n) {
            std::memcpy(to, block.data() + at, n);
            at += n;
        },
        block.size(), limit, sink, {});
}

std::string relative_name(const fs::path& p) {
    std::string s = p.generic_string();
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

// The files below root in pack order (each folder's entries by name, a
// subfolder's files at its place), with their index paths.
struct packer {
    fs::path root;
    fs::path pack;  // canonical form of the pack file, to leave it out
    std::vector<fs::path> files;
    std::vector<std::string> names;  // GBK, "\" between folders

    void walk(const fs::path& dir) {
        std::vector<fs::directory_entry> entries;
        for (const auto& e : fs::directory_iterator(dir)) entries.push_back(e);
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
        for (const auto& e : entries) {
            std::error_code ec;
            if (e.is_symlink(ec)) continue;  // a link may lead anywhere, even back up the tree
            if (e.is_directory(ec)) {
                walk(e.path());
                continue;
            }
            if (!e.is_regular_file(ec)) continue;
            if (!pack.empty() && fs::weakly_canonical(e.path(), ec) == pack) continue;
            const std::string rel = relative_name(e.path().lexically_relative(root));
            std::string gbk = utf8_to_gbk(rel);
            if (gbk_to_utf8(gbk) != rel) throw io_error("文件名无法以 GBK 保存：" + e.path().string());
            files.push_back(e.path());
            names.push_back(std::move(gbk));
        }
    }

    // Every file's block. Files are independent, so they are compressed on
    // several threads; the first error is raised once all have stopped.
    // stop_signal when the user stopped the job.
    std::vector<std::string> compress_all(const pack_job& job, std::uint64_t total) const {
        std::vector<std::string> blocks(files.size());
        std::atomic<std::size_t> next{0};
        std::atomic<std::uint64_t> done{0};
        std::atomic<bool> stopped{false};
        std::mutex failure_lock;
        std::exception_ptr failure;
        auto work = [&] {
            for (;;) {
                const std::size_t i = next.fetch_add(1);
                if (i >= files.size()) return;
                try {
                    if (job.stop_requested && job.stop_requested()) {
                        stopped = true;
                        next = files.size();
                        return;
                    }
                    std::optional<std::string> read = read_file_at_most(files[i].string(), job.limit);
                    if (!read) throw io_error(too_large_pack_text(job.limit));
                    const std::string content = std::move(*read);
                    // A file that grew since it was measured still counts against the limit.
                    if (done.fetch_add(content.size()) + content.size() > job.limit)
                        throw io_error(too_large_pack_text(job.limit));
                    blocks[i] = compress_block(content);
                    if (job.progress) job.progress(std::min(done.load(), total), total);
                } catch (...) {
                    const std::lock_guard<std::mutex> hold(failure_lock);
                    if (!failure) failure = std::current_exception();
                    next = files.size();
                }
            }
        };
        const std::size_t threads =
            std::min<std::size_t>(files.size(), std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
        std::vector<std::thread> pool;
        for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (auto& t : pool) t.join();
        if (failure) std::rethrow_exception(failure);
        if (stopped) throw stop_signal{};
        return blocks;
    }

    static std::string too_large_pack_text(std::uint64_t limit) {
        return "保存文件夹中的文件超过用户配置文件" + size_text(limit) + "的上限，未保存。";
    }
};

void put_int32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

fs::path folder_path(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    return fs::path(f);
}

bool unsafe_path(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.front() == '\\') return true;
    if (p.find(':') != std::string_view::npos || p.find('\0') != std::string_view::npos) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = p.find('\\', start);
        const std::string_view part = p.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string_view::npos) return true;
        if (at == std::string_view::npos) return false;
        start = at + 1;
    }
}

// Every target can be written: no file of the pack or of the folder stands
// where another entry needs a folder, and no folder where a file goes.
void check_targets(const fs::path& root, const std::vector<pack_index_entry>& entries) {
    std::set<std::string> files;
    std::set<std::string> folders;
    for (const auto& e : entries) {
        files.insert(e.path);
        for (std::size_t at = e.path.find('/'); at != std::string::npos; at = e.path.find('/', at + 1))
            folders.insert(e.path.substr(0, at));
    }
    for (const auto& f : files)
        if (folders.contains(f)) throw io_error(damaged("“" + f + "”既是文件又是文件夹"));
    std::error_code ec;
    for (const auto& f : files)
        if (fs::is_directory(root / f, ec)) throw io_error(damaged("“" + f + "”在文件夹中是一个子文件夹"));
    for (const auto& d : folders) {
        const fs::path p = root / d;
        if (fs::exists(p, ec) && !fs::is_directory(p, ec))
            throw io_error(damaged("“" + d + "”在文件夹中是一个文件，不能放入其中的文件"));
    }
}

}  // namespace

std::string compress_block(std::string_view data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw io_error("zlib 压缩失败");
    out.resize(size);
    return out;
}

std::string inflate_block(std::string_view block, std::uint64_t limit) {
    std::string out;
    try {
        inflate_into(block, limit, [&](const char* p, std::size_t n) { out.append(p, n); });
    } catch (const over_limit&) {
        throw io_error(too_large_text(limit));
    }
    return out;
}

std::vector<pack_index_entry> parse_pack_index(std::string_view text, std::uint64_t data_bytes) {
    std::vector<pack_index_entry> entries;
    std::uint64_t sum = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end;
        // CR LF, CR or LF end a line
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;

        const std::size_t bar = line.find('|');
        const std::string shown(line.substr(0, 200));
        if (bar == std::string_view::npos) throw io_error(damaged("索引行“" + shown + "”缺少“|”"));
        const std::string_view digits = line.substr(bar + 1);
        std::uint32_t size = 0;
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), size);
        if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || size == 0 ||
            size > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            throw io_error(damaged("索引行“" + shown + "”的大小不是正整数"));
        const std::string_view path = line.substr(0, bar);
        if (unsafe_path(path))
            throw io_error(damaged("索引中的路径“" + std::string(path.substr(0, 200)) + "”不在配置文件夹之内"));
        // Checked as each line is read: a huge index fails at its first
        // line too many, before it fills memory.
        sum += size;
        if (sum > data_bytes) throw io_error(damaged("数据不完整（" + std::string(path.substr(0, 200)) + "）"));
        if (entries.size() >= max_pack_files)
            throw io_error(damaged("文件超过" + std::to_string(max_pack_files) + "个"));
        std::string native(path);
        std::replace(native.begin(), native.end(), '\\', '/');
        entries.push_back({std::move(native), size});
    }
    return entries;
}

int PackFolder(const std::string& folder, const std::string& pack_file, const pack_job& job) {
    std::error_code ec;
    const fs::path root = folder_path(folder);
    if (!fs::is_directory(root, ec)) return 0;
    packer p;
    p.root = root;
    p.pack = fs::weakly_canonical(fs::path(pack_file), ec);
    if (ec) p.pack.clear();
    std::vector<std::string> blocks;
    try {
        p.walk(root);
        if (p.files.size() > max_pack_files)
            throw io_error("保存文件夹中的文件超过" + std::to_string(max_pack_files) + "个，未保存。");
        std::uint64_t total = 0;
        for (const auto& f : p.files) total += fs::file_size(f);
        if (total > job.limit) throw io_error(packer::too_large_pack_text(job.limit));
        blocks = p.compress_all(job, total);
    } catch (const stop_signal&) {
        return pack_stopped;
    } catch (const fs::filesystem_error& e) {
        // the library's own text is English
        const fs::path& where = e.path1().empty() ? root : e.path1();
        throw io_error("无法读取 " + where.string() + "：" + system_error_text(e.code()));
    } catch (const std::bad_alloc&) {
        throw io_error("内存不足，未保存用户配置。");
    }
    std::string index;
    for (std::size_t i = 0; i < blocks.size(); ++i) index += p.names[i] + "|" + std::to_string(blocks[i].size()) + "\r\n";
    if (index.size() > max_pack_index_bytes) throw io_error("文件太多，无法打包");

    std::size_t total = header_size + index.size();
    for (const auto& b : blocks) total += b.size();
    std::string out;
    out.reserve(total);
    out += '\x03';
    out += "zsf";
    out += '\x01';
    put_int32(out, static_cast<std::uint32_t>(index.size()));
    out += index;
    for (auto& b : blocks) {
        out += b;
        std::string().swap(b);
    }
    write_file_atomic(pack_file, out);
    return static_cast<int>(blocks.size());
}

namespace {

[[noreturn]] void fail_write(const std::string& path, int err) {
    throw io_error("无法写入文件 " + path + "：" + system_error_text(err));
}

void write_all(int fd, const std::string& path, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            fail_write(path, errno);
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

// The restore in progress: the temporary files written so far and the
// folders made for them, undone unless every file was written.
class restore {
public:
    explicit restore(fs::path root) : root_(std::move(root)) {}
    ~restore() {
        for (auto& t : temps_) {
            if (t.fd >= 0) ::close(t.fd);
            if (!t.renamed) ::unlink(t.temp.c_str());
        }
        if (committed_) return;
        std::error_code ec;
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) fs::remove(*it, ec);  // only while empty
    }
    restore(const restore&) = delete;
    restore& operator=(const restore&) = delete;

    // A new temporary file beside target, open for writing; its index.
    std::size_t open_temp(const fs::path& target) {
        const std::string t = target.string();
        if (write_refused(t)) throw io_error(read_only_message() + "\n未能保存：" + t);
        make_parents(target.parent_path());
        // a file the user keeps elsewhere through a link is restored there,
        // and the link stays
        const std::string at = write_target_of(t);
        struct stat kind {};
        if (::stat(at.c_str(), &kind) == 0 && !S_ISREG(kind.st_mode))
            throw io_error("不能保存到 " + t + "：它不是普通文件");
        static std::atomic<std::uint64_t> serial{0};
        static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        for (int attempt = 0; attempt < 1000; ++attempt) {
            std::uint64_t v = (static_cast<std::uint64_t>(::getpid()) << 20) + serial.fetch_add(1) * 7919;
            std::string name = at + temp_file_marker;
            for (int i = 0; i < 6; ++i, v /= 36) name += digits[v % 36];
            // 0666 less the umask, as any new file; a replaced file keeps its mode.
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                fail_write(t, errno);
            }
            temps_.push_back({name, at, fd, false});
            struct stat st {};
            if (::stat(t.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
            return temps_.size() - 1;
        }
        fail_write(t, EEXIST);
    }

    void write(std::size_t i, const char* p, std::size_t n) { write_all(temps_[i].fd, temps_[i].target, p, n); }

    // The bytes written to temporary file i so far.
    std::string written(std::size_t i) const { return read_file(temps_[i].temp, user_config_size_limit); }

    // Whether temporary file i holds exactly the bytes its target holds now.
    bool same_as_target(std::size_t i) const {
        const temp& t = temps_[i];
        if (t.left_out) return false;
        struct stat st {};
        if (::stat(t.target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        const std::string bytes = written(i);
        if (static_cast<std::uintmax_t>(st.st_size) != bytes.size()) return false;
        try {
            return read_file(t.target, bytes.size()) == bytes;
        } catch (const error&) {
            return false;  // unreadable: the pack's copy is put in its place
        }
    }

    // Temporary file i is not restored: its target stays as it is.
    void leave_out(std::size_t i) {
        temp& t = temps_[i];
        if (t.fd >= 0) ::close(std::exchange(t.fd, -1));
        ::unlink(t.temp.c_str());
        t.left_out = true;
    }

    // Every temporary file on disk, then each renamed over its target.
    void commit() {
        std::erase_if(temps_, [](const temp& t) { return t.left_out; });
        for (auto& t : temps_) {
            if (::fsync(t.fd) != 0) fail_write(t.target, errno);
            const int fd = std::exchange(t.fd, -1);
            if (::close(fd) != 0) fail_write(t.target, errno);
        }
        committed_ = true;
        std::set<std::string> folders;
        for (auto& t : temps_) {
            if (::rename(t.temp.c_str(), t.target.c_str()) != 0) fail_write(t.target, errno);
            t.renamed = true;
            folders.insert(fs::path(t.target).parent_path().string());
        }
        for (const auto& f : folders) {
            const int fd = ::open(f.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) continue;
            ::fsync(fd);
            ::close(fd);
        }
    }

private:
    struct temp {
        std::string temp;
        std::string target;
        int fd = -1;
        bool renamed = false;
        bool left_out = false;
    };

    void make_parents(const fs::path& folder) {
        std::error_code ec;
        if (fs::is_directory(folder, ec)) return;
        make_parents(folder.parent_path());
        if (!fs::create_directory(folder, ec) && !fs::is_directory(folder))
            throw io_error("无法创建文件夹 " + folder.string() + "：" + system_error_text(ec));
        made_.push_back(folder);
    }

    fs::path root_;
    std::vector<temp> temps_;
    std::vector<fs::path> made_;
    bool committed_ = false;
};

// The pack file, read forward piece by piece.
class pack_reader {
public:
    explicit pack_reader(const std::string& path) : path_(path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw io_error("无法读取文件 " + path + "：" + system_error_text(errno));
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            const int err = errno;
            ::close(fd_);
            throw io_error("无法读取文件 " + path + "：" + system_error_text(err));
        }
        // every block read is measured against the file's size, which only a regular file has
        if (!S_ISREG(st.st_mode)) {
            ::close(fd_);
            throw io_error("不能读取 " + path + "：它不是普通文件");
        }
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~pack_reader() {
        if (fd_ >= 0) ::close(fd_);
    }
    pack_reader(const pack_reader&) = delete;
    pack_reader& operator=(const pack_reader&) = delete;

    std::uint64_t size() const { return size_; }

    void read(char* to, std::size_t n) {
        while (n > 0) {
            const ssize_t r = ::read(fd_, to, n);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) throw io_error("无法读取文件 " + path_ + "：" + system_error_text(errno));
            if (r == 0) throw io_error(damaged("数据不完整"));
            to += r;
            n -= static_cast<std::size_t>(r);
        }
    }
    std::string read(std::size_t n) {
        std::string out(n, '\0');
        read(out.data(), n);
        return out;
    }
    // Passes over n bytes; io_error when the file holds fewer.
    void skip(std::uint64_t n) {
        const off_t at = ::lseek(fd_, 0, SEEK_CUR);
        if (at < 0 || static_cast<std::uint64_t>(at) + n > size_) throw io_error(damaged("数据不完整"));
        if (::lseek(fd_, static_cast<off_t>(n), SEEK_CUR) < 0)
            throw io_error("无法读取文件 " + path_ + "：" + system_error_text(errno));
    }

private:
    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The header and index of a pack read from in: the verdict of unpack for a
// file that is no pack (0, -1, -2) or the index entries (verdict 1; none for
// an empty pack), and the bytes of blocks that follow the index.
struct pack_front {
    int verdict = 1;
    std::vector<pack_index_entry> entries;
    std::uint64_t data_bytes = 0;
};

pack_front read_pack_front(pack_reader& in) {
    pack_front front;
    if (in.size() < 5) {
        front.verdict = 0;
        return front;
    }
    const std::string head = in.read(5);
    // a file without the pack's mark is no pack, whatever its fifth byte
    front.verdict = head[0] != '\x03' || head.compare(1, 3, "zsf") != 0 ? -1 : head[4] != '\x01' ? -2 : 1;
    if (front.verdict != 1) return front;
    if (in.size() < header_size) throw io_error(damaged("文件头不完整"));
    const std::string length_bytes = in.read(4);
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= std::uint32_t(static_cast<unsigned char>(length_bytes[static_cast<std::size_t>(i)])) << (8 * i);
    if (length > in.size() - header_size) throw io_error(damaged("索引不完整"));
    if (length > max_pack_index_bytes) throw io_error(damaged("索引超过" + size_text(max_pack_index_bytes)));
    front.data_bytes = in.size() - header_size - length;
    if (length > 0) front.entries = parse_pack_index(gbk_to_utf8(in.read(length)), front.data_bytes);
    return front;
}

int unpack(const std::string& folder, const std::string& pack_file, const pack_job& job) {
    if (!file_exists(pack_file)) return 0;
    pack_reader in(pack_file);
    const pack_front front = read_pack_front(in);
    if (front.verdict != 1) return front.verdict;
    // The blocks end where the file ends: bytes after them are not of this
    // format (a file appended to, two packs joined), and what else in it is
    // not what it seems cannot be told.
    const std::uint64_t data_bytes = front.data_bytes;
    const auto check_end = [&](std::uint64_t used) {
        if (used < data_bytes)
            throw io_error(damaged("数据之后还有 " + std::to_string(data_bytes - used) + " 字节多余的内容"));
    };
    if (front.entries.empty()) {
        check_end(0);
        return 0;
    }

    const std::vector<pack_index_entry>& entries = front.entries;
    std::uint64_t total = 0;
    for (const auto& e : entries) total += e.size;
    check_end(total);
    const fs::path root = folder_path(folder);
    check_targets(root, entries);

    std::uint64_t done = 0;
    std::uint64_t restored = 0;
    const auto tick = [&] {
        if (job.stop_requested && job.stop_requested()) throw stop_signal{};
    };
    // Every block goes into a temporary file beside its target; the targets
    // are replaced only once all of them inflated whole.
    restore work(root);
    for (const auto& e : entries) {
        tick();
        const std::size_t t = work.open_temp(root / e.path);
        try {
            inflate_stream(
                [&](char* to, std::size_t n) {
                    in.read(to, n);
                    done += n;
                    if (job.progress) job.progress(done, total);
                },
                e.size, job.limit - restored,
                [&](const char* p, std::size_t n) {
                    work.write(t, p, n);
                    restored += n;
                },
                tick);
        } catch (const over_limit&) {
            throw io_error(too_large_text(job.limit));
        } catch (const io_error& err) {
            if (std::string_view(err.what()) == "数据块无法解压") throw io_error(damaged("数据块无法解压（" + e.path + "）"));
            throw;
        }
    }
    // a file that cannot be loaded is not restored over the one there
    if (job.check_member) {
        for (std::size_t t = 0; t < entries.size(); ++t) {
            if (const std::optional<std::string> why = job.check_member(entries[t].path, work.written(t))) {
                work.leave_out(t);
                if (job.left_out != nullptr) job.left_out->push_back(entries[t].path + "（" + *why + "）");
            }
        }
    }
    // a file that holds these very bytes already is not written again: it
    // keeps its inode and its time, as any save of an unchanged store does
    for (std::size_t t = 0; t < entries.size(); ++t)
        if (work.same_as_target(t)) work.leave_out(t);
    work.commit();
    return static_cast<int>(entries.size());
}

}  // namespace

int UnpackFolder(const std::string& folder, const std::string& pack_file, const pack_job& job) {
    // Whatever goes wrong is reported as the pack's failure; nothing of the
    // restore is left behind by then.
    // The message names the pack, as the user chose it.
    const auto named = [&](std::string text) {
        static const std::string pack_word = "用户配置文件";
        if (text.find(pack_file) != std::string::npos) return text;
        if (text.rfind(pack_word, 0) == 0) return pack_word + " " + pack_file + " " + text.substr(pack_word.size());
        return pack_word + " " + pack_file + "：" + text;
    };
    try {
        return unpack(folder, pack_file, job);
    } catch (const stop_signal&) {
        return pack_stopped;
    } catch (const error& e) {
        throw io_error(named(e.what()));
    } catch (const std::bad_alloc&) {
        throw io_error(named("内存不足，未载入任何文件。"));
    } catch (const std::exception& e) {
        throw io_error(named(std::string("载入失败，未载入任何文件：") + e.what()));
    }
}

std::vector<std::string> pack_file_paths(const std::string& pack_file) {
    std::vector<std::string> paths;
    try {
        if (!file_exists(pack_file)) return paths;
        pack_reader in(pack_file);
        const pack_front front = read_pack_front(in);
        for (const pack_index_entry& e : front.entries) paths.push_back(e.path);
    } catch (const std::exception&) {
        // the restore itself refuses the pack, naming why
        paths.clear();
    }
    return paths;
}

std::string member_too_large_text(std::uint64_t limit) { return "解压后超过 " + std::to_string(limit) + " 字节"; }

std::vector<refused_member> refused_pack_members(
    const std::string& pack_file, const std::function<bool(const std::string& path)>& wanted,
    const std::function<std::optional<std::string>(const std::string& path, const std::string& bytes)>& check,
    std::uint64_t limit) {
    std::vector<refused_member> refused;
    try {
        if (!file_exists(pack_file)) return refused;
        pack_reader in(pack_file);
        const pack_front front = read_pack_front(in);
        if (front.verdict != 1) return refused;
        for (const pack_index_entry& e : front.entries) {
            std::uint64_t consumed = 0;
            if (wanted(e.path)) {
                std::string bytes;
                std::optional<std::string> why;
                try {
                    inflate_stream(
                        [&](char* to, std::size_t n) {
                            in.read(to, n);
                            consumed += n;
                        },
                        e.size, limit, [&](const char* p, std::size_t n) { bytes.append(p, n); }, {});
                    why = check(e.path, bytes);
                } catch (const over_limit&) {
                    why = member_too_large_text(limit);
                }
                if (why) refused.push_back({e.path, *why});
            }
            in.skip(e.size - consumed);
        }
    } catch (const std::exception&) {
        // the restore itself refuses the pack, naming why
        refused.clear();
    }
    return refused;
}

std::vector<std::string> pack_members_in_place(const std::string& folder, const std::string& pack_file,
                                               std::uint64_t limit) {
    static const std::string same = "same";
    const fs::path root = folder_path(folder);
    std::vector<std::string> out;
    for (refused_member& m : refused_pack_members(
             pack_file, [](const std::string&) { return true; },
             [&root](const std::string& member, const std::string& bytes) -> std::optional<std::string> {
                 try {
                     const std::optional<std::string> there = read_file_at_most((root / member).string(), bytes.size());
                     if (there && *there == bytes) return same;
                 } catch (const error&) {
                     // missing or unreadable: the pack's copy is put in its place
                 }
                 return std::nullopt;
             },
             limit))
        if (m.why == same) out.push_back(std::move(m.path));
    return out;
}

std::string unpack_result_text(int result, const std::string& pack_file) {
    if (result > 0) return {};
    if (result == -1) return "文件 " + pack_file + " 不是用户配置文件，未载入任何文件。";
    if (result == -2) return "用户配置文件 " + pack_file + " 的版本不受支持，未载入任何文件。";
    if (result == pack_stopped) return "已停止载入用户配置，未载入任何文件。";
    // which of the three, as the file stands now
    std::string why = "不完整（不足一个文件头，或其中没有文件）";
    std::error_code ec;
    if (!file_exists(pack_file))
        why = "不存在";
    else if (std::filesystem::file_size(pack_file, ec) == 0 && !ec)
        why = "为空";
    return "用户配置文件 " + pack_file + " " + why + "，未载入任何文件。";
}

}  // namespace luvaro
