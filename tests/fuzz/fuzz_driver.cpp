// The driver of the fuzz targets in the normal build, where libFuzzer is not at
// hand: every seed file given, then a fixed number of mutated inputs drawn from
// a fixed seed, so that a CI run feeds the same bytes every time and a fault it
// finds is found again by running the same command.
//
//   fuzz_<reader> [-runs=N] [-max_len=N] [-seed=N] FILE_OR_FOLDER...
//
// Inputs are cut to max_len bytes. When an input crashes the target, its bytes
// are written to fuzz-crash-<pid>.bin in the current folder first (the
// libFuzzer build then replays that file directly).
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The input being run, for the crash handler.
const std::string* current_input = nullptr;

void save_current_input() {
    if (current_input == nullptr) return;
    char name[64];
    std::snprintf(name, sizeof name, "fuzz-crash-%d.bin", static_cast<int>(::getpid()));
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const char* p = current_input->data();
    std::size_t left = current_input->size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    const char note[] = "fuzz driver: the crashing input is in fuzz-crash-<pid>.bin\n";
    [[maybe_unused]] const ssize_t w = ::write(2, note, sizeof note - 1);
}

extern "C" void on_fatal_signal(int sig) {
    save_current_input();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void on_terminate() {
    save_current_input();
    std::abort();
}

// mt19937_64's output is fixed by the standard; the distributions of <random>
// are not, so numbers below a bound are taken by hand.
class generator {
public:
    explicit generator(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t next() { return engine_(); }
    std::size_t below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(next() % bound); }
    bool chance(unsigned one_in) { return below(one_in) == 0; }

private:
    std::mt19937_64 engine_;
};

constexpr std::uint64_t interesting_values[] = {
    0, 1, 2, 3, 7, 8, 9, 10, 16, 32, 64, 100, 127, 128, 200, 255, 256, 512, 1000, 1024, 4096, 32767, 32768,
    65535, 65536, 100000, 0x7FFFFFFFull, 0x80000000ull, 0xFFFFFFFFull, 0xFFFFFFFEull, 0x7FFFFFFFFFFFFFFFull,
    0xFFFFFFFFFFFFFFFFull};

constexpr std::string_view interesting_texts[] = {
    "0", "-1", "1", "9", "10", "99", "100", "255", "256", "65535", "2147483647", "2147483648", "-2147483648",
    "4294967296", "99999999999999999999", "$FFFFFFFF", "0x7FFFFFFF", "1e308", "\r\n", "\n", "\r", "[", "]",
    "=", ",", ":", "\\", "|", "<<<", "<", ">", "/>", "</", "\"", "'", "(", ")", "{", "}", "&", "&#0;",
    "<?xml version=\"1.0\" encoding=\"GB2312\"?>", "<![CDATA[", "\xB2\xE2", "\xFF", "\x81", " ", "\t", "\0"};

void mutate(std::string& s, const std::vector<std::string>& corpus, generator& g, std::size_t max_len) {
    const std::size_t steps = 1 + g.below(4);
    for (std::size_t step = 0; step < steps; ++step) {
        switch (g.below(10)) {
        case 0:  // flip one bit
            if (!s.empty()) s[g.below(s.size())] ^= static_cast<char>(1u << g.below(8));
            break;
        case 1:  // set one byte
            if (!s.empty()) s[g.below(s.size())] = static_cast<char>(g.next());
            break;
        case 2: {  // insert a run of random or repeated bytes
            const std::size_t at = g.below(s.size() + 1);
            const std::size_t n = 1 + g.below(g.chance(8) ? 4096 : 16);
            std::string run(n, static_cast<char>(g.next()));
            if (g.chance(2))
                for (char& c : run) c = static_cast<char>(g.next());
            s.insert(at, run);
            break;
        }
        case 3: {  // delete a range
            if (s.empty()) break;
            const std::size_t at = g.below(s.size());
            const std::size_t n = 1 + g.below(std::min<std::size_t>(s.size() - at, g.chance(4) ? s.size() : 16));
            s.erase(at, n);
            break;
        }
        case 4: {  // an interesting integer, little-endian, over 1, 2, 4 or 8 bytes
            const std::size_t width = std::size_t{1} << g.below(4);
            if (s.size() < width) break;
            const std::size_t at = g.below(s.size() - width + 1);
            std::uint64_t v = interesting_values[g.below(std::size(interesting_values))];
            if (g.chance(4)) v = ~v + 1;  // negated
            for (std::size_t k = 0; k < width; ++k) s[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
            break;
        }
        case 5: {  // an interesting text, inserted or written over
            const std::string_view t = interesting_texts[g.below(std::size(interesting_texts))];
            const std::size_t at = g.below(s.size() + 1);
            if (g.chance(2) || at + t.size() > s.size())
                s.insert(at, t);
            else
                s.replace(at, t.size(), t);
            break;
        }
        case 6: {  // splice: this input's head with another's tail
            const std::string& other = corpus[g.below(corpus.size())];
            const std::size_t cut = g.below(s.size() + 1);
            const std::size_t from = g.below(other.size() + 1);
            s = s.substr(0, cut) + other.substr(from);
            break;
        }
        case 7: {  // copy a chunk of the input elsewhere in it
            if (s.empty()) break;
            const std::size_t at = g.below(s.size());
            const std::size_t n = 1 + g.below(std::min<std::size_t>(s.size() - at, 256));
            const std::string chunk = s.substr(at, n);
            s.insert(g.below(s.size() + 1), chunk);
            break;
        }
        case 8:  // cut the tail
            if (!s.empty()) s.resize(g.below(s.size()));
            break;
        default: {  // change a decimal digit or an ASCII letter's case
            if (s.empty()) break;
            char& c = s[g.below(s.size())];
            if (c >= '0' && c <= '9')
                c = static_cast<char>('0' + g.below(10));
            else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
                c ^= 0x20;
            else
                c = static_cast<char>('0' + g.below(10));
            break;
        }
        }
    }
    if (s.size() > max_len) s.resize(max_len);
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void run_one(const std::string& input) {
    current_input = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    current_input = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t runs = 1000;
    std::size_t max_len = 64 * 1024;
    std::uint64_t seed = 1;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (starts_with(a, "-runs="))
            runs = std::strtoull(argv[i] + 6, nullptr, 10);
        else if (starts_with(a, "-max_len="))
            max_len = std::max<std::size_t>(1, std::strtoull(argv[i] + 9, nullptr, 10));
        else if (starts_with(a, "-seed="))
            seed = std::strtoull(argv[i] + 6, nullptr, 10);
        else if (starts_with(a, "-")) {
            std::fprintf(stderr, "fuzz driver: unknown option %s\n", argv[i]);
            return 2;
        } else if (std::filesystem::is_directory(a)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(a))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (std::filesystem::is_regular_file(a)) {
            files.emplace_back(a);
        } else {
            std::fprintf(stderr, "fuzz driver: no seed file or folder %s\n", argv[i]);
            return 2;
        }
    }
    // Folder order is not fixed; the corpus order is, so that the mutations are.
    std::sort(files.begin(), files.end());

    std::signal(SIGSEGV, on_fatal_signal);
    std::signal(SIGABRT, on_fatal_signal);
    std::signal(SIGFPE, on_fatal_signal);
    std::signal(SIGBUS, on_fatal_signal);
    std::set_terminate(on_terminate);

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> corpus;
    for (const auto& f : files) {
        std::string bytes = read_bytes(f);
        if (bytes.size() > max_len) bytes.resize(max_len);
        corpus.push_back(std::move(bytes));
    }
    if (corpus.empty()) corpus.emplace_back();
    for (const std::string& s : corpus) run_one(s);

    generator g(seed);
    for (std::size_t i = 0; i < runs; ++i) {
        std::string s = corpus[g.below(corpus.size())];
        mutate(s, corpus, g, max_len);
        run_one(s);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("fuzz driver: %zu seed inputs, %zu mutated inputs (seed %llu, max_len %zu) in %.2f s\n",
                corpus.size(), runs, static_cast<unsigned long long>(seed), max_len, seconds);
    return 0;
}
