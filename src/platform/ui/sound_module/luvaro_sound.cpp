// The sound module (libluvaro_sound.so): the only code that uses Qt
// Multimedia, opened by the sound player on the first sound.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>
#include <type_traits>

#include "platform/ui/sound_module.h"

extern "C" __attribute__((visibility("default"))) void luvaro_sound_play(const char* utf8_path) {
    auto* app = QCoreApplication::instance();
    if (app == nullptr || utf8_path == nullptr) return;
    // Without an output device the effect cannot play, and Qt's sound effect
    // tears down badly there: stay silent.
    if (QMediaDevices::defaultAudioOutput().isNull()) return;
    // One effect per file, kept by the application so that it outlives the
    // command that started it; a sound still playing is restarted.
    const QString path = QString::fromUtf8(utf8_path);
    const QString name = QStringLiteral("luvaro_sound:") + path;
    auto* effect = app->findChild<QSoundEffect*>(name, Qt::FindDirectChildrenOnly);
    if (effect == nullptr) {
        effect = new QSoundEffect(app);
        effect->setObjectName(name);
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
}

// The export has the type the player calls it through.
static_assert(std::is_same_v<decltype(&luvaro_sound_play), luvaro::sound_module_play_fn>);
