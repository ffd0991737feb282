// Settings files with many keys: 100,000 keys in one section, and 25,000
// sections of four keys as the alarm conditions file lays them out. Parsing
// the text and reading every key back by name should take well under a
// second (tens of milliseconds on a desktop); writing them all into an empty
// file likewise.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ini_file.h"

namespace {

using namespace luvaro;

std::string one_section(int keys) {
    std::string text = "[basic]\r\n";
    for (int i = 0; i < keys; ++i) text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    return text;
}

std::string alarm_like(int sections) {
    std::string text = "[basic]\r\ni_count=" + std::to_string(sections) + "\r\n";
    for (int i = 0; i < sections; ++i) {
        text += "[data" + std::to_string(i) + "]\r\nstr_caption=c" + std::to_string(i) +
                "\r\nstr_zb=z_h>13\r\nstr_param=0@6@0@10@>@3@0\r\nbln_addition=0\r\n";
    }
    return text;
}

void BM_ini_read_100000_keys_of_one_section(benchmark::State& state) {
    const std::string text = one_section(100000);
    for (auto _ : state) {
        const ini_file f = ini_file::from_text(text);
        std::int64_t sum = 0;
        for (int i = 0; i < 100000; ++i) sum += f.read_int("basic", "key" + std::to_string(i), 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ini_read_100000_keys_of_one_section)->Unit(benchmark::kMillisecond);

void BM_ini_read_25000_alarm_sections(benchmark::State& state) {
    const std::string text = alarm_like(25000);
    for (auto _ : state) {
        const ini_file f = ini_file::from_text(text);
        std::size_t bytes = 0;
        for (int i = 0; i < 25000; ++i) {
            const std::string s = "data" + std::to_string(i);
            bytes += f.read_string(s, "str_caption", "").size() + f.read_string(s, "str_zb", "").size() +
                     f.read_string(s, "str_param", "").size() + f.read_string(s, "bln_addition", "").size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ini_read_25000_alarm_sections)->Unit(benchmark::kMillisecond);

void BM_ini_write_100000_keys(benchmark::State& state) {
    for (auto _ : state) {
        ini_file f;
        for (int i = 0; i < 100000; ++i) f.write_int("basic", "key" + std::to_string(i), i);
        benchmark::DoNotOptimize(f.text().size());
    }
}
BENCHMARK(BM_ini_write_100000_keys)->Unit(benchmark::kMillisecond);

}  // namespace
