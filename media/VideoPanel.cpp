/*
 * Paints video frames on a child widget laid over the panel's own children. Each frame stretches
 * that layer over the panel, stores the image, then raises and shows the layer; hiding it uncovers
 * the children again.
 */
#include "media/VideoPanel.h"

#include <QPainter>

namespace media {

// The layer above the panel's children on which the frames are painted.
class VideoPanel::Overlay : public QWidget {
public:
    explicit Overlay(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void setFrame(const QImage& frame, const QRect& rect) {
        m_frame = frame;
        m_rect = rect;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setClipRect(rect());
        painter.drawImage(m_rect, m_frame);
    }

private:
    QImage m_frame;
    QRect m_rect;
};

VideoPanel::VideoPanel(QWidget* parent, Bevel outer, Bevel inner)
    : widgets::Panel(parent, outer, inner), m_overlay(new Overlay(this)) {}

void VideoPanel::showVideoFrame(const QImage& frame, const QRect& rect) {
    // Resized on each frame, so the layer follows a panel whose size changed since the last one.
    m_overlay->setGeometry(this->rect());
    m_overlay->setFrame(frame, rect);
    m_overlay->raise();
    m_overlay->show();
}

void VideoPanel::hideVideo() { m_overlay->hide(); }

// isVisible() also depends on the parents, so a hidden panel reports false even between
// showVideoFrame() and hideVideo().
bool VideoPanel::showsVideo() const { return m_overlay->isVisible(); }

}  // namespace media
