#include "shell/user_config_pack.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/text_codec.h"

namespace luvaro {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t header_size = 9;
constexpr std::size_t chunk = 16384;

std::string damaged(const std::string& why) { return "用户配置文件已损坏，未载入任何文件：" + why; }

// Inflates one whole zlib stream, handing the output to sink piece by piece.
// The block must end exactly where the stream ends.
void inflate_into(std::string_view block, const std::function<void(const char*, std::size_t)>& sink) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw io_error("zlib 初始化失败");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
    z.avail_in = static_cast<uInt>(block.size());
    char out[chunk];
    int rc = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = sizeof out;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const std::size_t produced = sizeof out - z.avail_out;
        if (produced > 0) sink(out, produced);
        if (rc == Z_OK && produced == 0 && z.avail_in == 0) break;  // input ended inside the stream
    } while (rc != Z_STREAM_END);
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) throw io_error("数据块无法解压");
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
    std::vector<std::string> compress_all() const {
        std::vector<std::string> blocks(files.size());
        std::atomic<std::size_t> next{0};
        std::mutex failure_lock;
        std::exception_ptr failure;
        auto work = [&] {
            for (;;) {
                const std::size_t i = next.fetch_add(1);
                if (i >= files.size()) return;
                try {
                    blocks[i] = compress_block(read_file(files[i].string()));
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
        return blocks;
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

std::string inflate_block(std::string_view block) {
    std::string out;
    inflate_into(block, [&](const char* p, std::size_t n) { out.append(p, n); });
    return out;
}

std::vector<pack_index_entry> parse_pack_index(std::string_view text) {
    std::vector<pack_index_entry> entries;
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
        const std::string shown(line);
        if (bar == std::string_view::npos) throw io_error(damaged("索引行“" + shown + "”缺少“|”"));
        const std::string_view digits = line.substr(bar + 1);
        std::uint32_t size = 0;
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), size);
        if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || size == 0 ||
            size > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            throw io_error(damaged("索引行“" + shown + "”的大小不是正整数"));
        const std::string_view path = line.substr(0, bar);
        if (unsafe_path(path)) throw io_error(damaged("索引中的路径“" + std::string(path) + "”不在配置文件夹之内"));
        std::string native(path);
        std::replace(native.begin(), native.end(), '\\', '/');
        entries.push_back({std::move(native), size});
    }
    return entries;
}

int PackFolder(const std::string& folder, const std::string& pack_file) {
    std::error_code ec;
    const fs::path root = folder_path(folder);
    if (!fs::is_directory(root, ec)) return 0;
    packer p;
    p.root = root;
    p.pack = fs::weakly_canonical(fs::path(pack_file), ec);
    if (ec) p.pack.clear();
    try {
        p.walk(root);
    } catch (const fs::filesystem_error& e) {
        throw io_error("无法读取文件夹 " + root.string() + "：" + e.what());
    }
    std::vector<std::string> blocks = p.compress_all();
    std::string index;
    for (std::size_t i = 0; i < blocks.size(); ++i) index += p.names[i] + "|" + std::to_string(blocks[i].size()) + "\r\n";
    if (index.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw io_error("文件太多，无法打包");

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

int UnpackFolder(const std::string& folder, const std::string& pack_file) {
    if (!file_exists(pack_file)) return 0;
    const std::string bytes = read_file(pack_file);
    if (bytes.size() < 5) return 0;
    if (bytes[4] != '\x01') return -2;
    if (bytes[0] != '\x03' || bytes.compare(1, 3, "zsf") != 0) return -1;
    if (bytes.size() < header_size) throw io_error(damaged("文件头不完整"));
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= std::uint32_t(static_cast<unsigned char>(bytes[5 + i])) << (8 * i);
    if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
        length > bytes.size() - header_size)
        throw io_error(damaged("索引不完整"));
    if (length == 0) return 0;

    const std::vector<pack_index_entry> entries =
        parse_pack_index(gbk_to_utf8(std::string_view(bytes).substr(header_size, length)));
    const fs::path root = folder_path(folder);

    // Everything is checked before the first file is written, so a damaged
    // pack never leaves the folder half restored.
    std::size_t pos = header_size + length;
    for (const auto& e : entries) {
        if (e.size > bytes.size() - pos) throw io_error(damaged("数据不完整（" + e.path + "）"));
        try {
            inflate_into(std::string_view(bytes).substr(pos, e.size), [](const char*, std::size_t) {});
        } catch (const io_error&) {
            throw io_error(damaged("数据块无法解压（" + e.path + "）"));
        }
        pos += e.size;
    }
    check_targets(root, entries);

    pos = header_size + length;
    for (const auto& e : entries) {
        const fs::path target = root / e.path;
        make_folders(target.parent_path().string());
        write_file_atomic(target.string(), inflate_block(std::string_view(bytes).substr(pos, e.size)));
        pos += e.size;
    }
    return static_cast<int>(entries.size());
}

std::string unpack_result_text(int result) {
    if (result > 0) return {};
    if (result == -1) return "该文件不是用户配置文件，未载入任何文件。";
    if (result == -2) return "该用户配置文件的版本不受支持，未载入任何文件。";
    return "用户配置文件不存在、为空或不完整，未载入任何文件。";
}

}  // namespace luvaro
