#include "data/ui/sound_player.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <string>

#include "data/data_globals.h"

#ifdef LUVARO_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#endif

namespace luvaro {

void play_sound_async(std::string_view relative) {
    const std::string path = program_file(relative);
    if (!QFileInfo::exists(QString::fromStdString(path))) return;
#ifdef LUVARO_HAVE_MULTIMEDIA
    auto* app = QCoreApplication::instance();
    if (app == nullptr) return;
    // Without an output device the effect cannot play, and Qt's sound effect
    // tears down badly there: stay silent.
    if (QMediaDevices::defaultAudioOutput().isNull()) return;
    // One effect per file, kept by the application so that it outlives the
    // command that started it; a sound still playing is restarted.
    const QString name = QStringLiteral("luvaro_sound:") + QString::fromStdString(path);
    auto* effect = app->findChild<QSoundEffect*>(name, Qt::FindDirectChildrenOnly);
    if (effect == nullptr) {
        effect = new QSoundEffect(app);
        effect->setObjectName(name);
        effect->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
    effect->play();
#endif
}

}  // namespace luvaro
