#pragma once
// The sound module: a small library of the program folder that plays the
// program's sounds with Qt Multimedia. It is opened on the first sound, so the
// program does not load Qt Multimedia and the sound system at start-up; when it
// is missing the program is silent.

namespace luvaro {

// The module's file, beside the program.
inline constexpr const char* sound_module_file = "libluvaro_sound.so";

// Its one export: plays the sound file at utf8_path (an absolute path) on the
// application's UI thread, without waiting; silent on any failure.
inline constexpr const char* sound_module_play_export = "luvaro_sound_play";
extern "C" {
using sound_module_play_fn = void (*)(const char* utf8_path);
}

}  // namespace luvaro
