#include "data/ui/sound_player.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <string>

#include "data/data_globals.h"
#include "platform/ui/sound_module.h"

namespace luvaro {
namespace {

// The sound module's play function, looked for once: beside the executable,
// then in the program folder, then where the loader looks for libraries. Null
// when no module opens: the program is silent.
sound_module_play_fn sound_module() {
    static const sound_module_play_fn play = [] {
        std::string candidates[] = {
            QCoreApplication::applicationDirPath().toStdString() + "/" + sound_module_file,
            program_file(sound_module_file),
            sound_module_file,
        };
        for (const std::string& path : candidates) {
            // Never closed: the effects it made live as long as the application.
            void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module == nullptr) continue;
            if (auto* f = reinterpret_cast<sound_module_play_fn>(::dlsym(module, sound_module_play_export)))
                return f;
        }
        return static_cast<sound_module_play_fn>(nullptr);
    }();
    return play;
}

}  // namespace

void play_sound_async(std::string_view relative) {
    const std::string path = program_file(relative);
    if (!QFileInfo::exists(QString::fromStdString(path))) return;
    if (QCoreApplication::instance() == nullptr) return;
    if (const sound_module_play_fn play = sound_module()) play(path.c_str());
}

}  // namespace luvaro
