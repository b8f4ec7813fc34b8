#pragma once

#include <QMetaType>

namespace playback {

// How a play ended, as told by MediaPlayer::notify.
enum class NotifyValue {
    Successful,  // the play ran to the end of the file
    Superseded,  // another play has started on the player since this one was asked for
    Aborted,     // stop, close or open ended the play, and no new play has started since
    Failure,     // the media reported an error while playing
};

}  // namespace playback

Q_DECLARE_METATYPE(playback::NotifyValue)
