#pragma once
// Short sounds of the program (program folder + "sound/..."), played
// asynchronously through the sound module (platform/ui/sound_module.h), opened
// on the first sound. A missing file, a machine without a sound device or a
// missing module (a build without Qt Multimedia) is silent; a command never
// waits for or fails on a sound.
#include <string_view>

namespace luvaro {

// relative: a name below the program folder, for example "sound\\mousedown.wav".
void play_sound_async(std::string_view relative);

// The click of menu commands and page switches.
inline void play_click_sound() { play_sound_async("sound\\mousedown.wav"); }

}  // namespace luvaro
