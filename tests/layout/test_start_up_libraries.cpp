// The program starts without the libraries it needs only now and then: libcurl
// (and the TLS, Kerberos and LDAP libraries it pulls in) is opened by the HTTP
// client on its first request, Qt Multimedia (with Qt Network and the sound
// system) by the sound module on the first sound. Linking either again would
// load them all before main().
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/sound_module.h"

namespace {

namespace fs = std::filesystem;

// The DT_NEEDED names of a 64-bit ELF file, read through its section headers.
std::vector<std::string> needed_libraries(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fits = [&](std::uint64_t offset, std::uint64_t size) {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    };
    std::vector<std::string> names;
    Elf64_Ehdr header{};
    if (!fits(0, sizeof header)) return names;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return names;
    auto section = [&](std::uint64_t index) {
        Elf64_Shdr s{};
        const std::uint64_t at = header.e_shoff + index * sizeof s;
        if (index < header.e_shnum && fits(at, sizeof s)) std::memcpy(&s, bytes.data() + at, sizeof s);
        return s;
    };
    for (std::uint64_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC || !fits(dynamic.sh_offset, dynamic.sh_size)) continue;
        const Elf64_Shdr strings = section(dynamic.sh_link);
        for (std::uint64_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            std::memcpy(&entry, bytes.data() + dynamic.sh_offset + at, sizeof entry);
            if (entry.d_tag != DT_NEEDED || entry.d_un.d_val >= strings.sh_size) continue;
            if (!fits(strings.sh_offset + entry.d_un.d_val, 1)) continue;
            names.emplace_back(bytes.c_str() + strings.sh_offset + entry.d_un.d_val);
        }
    }
    return names;
}

const fs::path program_folder = LUVARO_PROGRAM_DIR;

TEST(StartUpLibraries, TheProgramLinksNeitherLibcurlNorQtMultimedia) {
    const auto needed = needed_libraries(program_folder / "luvaro");
    // The reader works: the program surely needs Qt's widgets.
    ASSERT_NE(std::ranges::find(needed, "libQt6Widgets.so.6"), needed.end());
    for (const std::string& name : needed) {
        EXPECT_FALSE(name.starts_with("libcurl")) << name;
        EXPECT_FALSE(name.starts_with("libQt6Multimedia")) << name;
        EXPECT_FALSE(name.starts_with("libQt6Network")) << name;
    }
}

TEST(StartUpLibraries, TheSoundModuleLiesBesideTheProgramWithQtMultimedia) {
#ifndef LUVARO_HAVE_SOUND_MODULE
    GTEST_SKIP() << "built without Qt Multimedia: no sound module";
#endif
    const fs::path module = program_folder / luvaro::sound_module_file;
    ASSERT_TRUE(fs::exists(module)) << module;
    const auto needed = needed_libraries(module);
    EXPECT_NE(std::ranges::find(needed, "libQt6Multimedia.so.6"), needed.end());
}

}  // namespace
