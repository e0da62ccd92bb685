// A picture box: a widget that keeps what is drawn on it (persistent
// graphics), for the owner-drawn faces of the framework (character boxes,
// flat buttons, caption bars, sunken edges).
//
// Drawing goes onto canvas(), in pixels of the widget; the widget shows the
// canvas and keeps it across repaints. A resize keeps the drawn part that
// still fits. clear() fills the canvas with the back colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace framework {

class PictureBox : public QWidget
{
public:
    explicit PictureBox(QWidget *parent = nullptr);

    QImage &canvas() { return m_canvas; }
    void clear();
    void setBackColor(const QColor &color);
    QColor backColor() const { return m_back; }
    // Inner size in pixels (the whole widget: a picture box draws no frame).
    int scaleWidth() const { return width(); }
    int scaleHeight() const { return height(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QImage m_canvas;
    QColor m_back;
};

} // namespace framework
