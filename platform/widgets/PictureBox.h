#pragma once

#include <QImage>
#include <QWidget>

namespace widgets {

// Shows one picture stretched to fill the whole box, without keeping its proportions.
// An empty box paints nothing, so its parent's background shows.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
};

}  // namespace widgets
