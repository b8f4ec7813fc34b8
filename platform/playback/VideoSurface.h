#pragma once

#include <QImage>
#include <QRect>

namespace playback {

// Where a player's video is drawn: the window layer implements it on the display window, so the
// player itself needs no widgets. Both calls come on the thread that owns the player (the GUI
// thread), never on a streaming thread.
class VideoSurface {
public:
    virtual ~VideoSurface() = default;

    // Draw `frame` stretched to fill `rect`, given in the surface's own coordinates, clipped to
    // the surface (the rectangle may stick out on any side). The latest frame replaces the one
    // before; keep showing it until the next call.
    virtual void showVideoFrame(const QImage& frame, const QRect& rect) = 0;

    // The video is gone (the player closed or was given another surface): show again whatever
    // lay under it.
    virtual void hideVideo() = 0;
};

}  // namespace playback
