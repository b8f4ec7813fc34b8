#pragma once

#include "platform/playback/VideoSurface.h"
#include "platform/widgets/Panel.h"

namespace media {

// A panel that a player draws its video into: the frames lie over the panel's own controls
// (the trailer panel's picture and caption) while the video plays, clipped to the panel, and
// let mouse clicks through to them.
class VideoPanel : public widgets::Panel, public playback::VideoSurface {
    Q_OBJECT
public:
    VideoPanel(QWidget* parent, Bevel outer, Bevel inner);

    void showVideoFrame(const QImage& frame, const QRect& rect) override;
    void hideVideo() override;

    bool showsVideo() const;

private:
    class Overlay;
    Overlay* m_overlay;
};

}  // namespace media
