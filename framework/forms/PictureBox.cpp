// Picture box with persistent graphics (see PictureBox.h).
#include "framework/forms/PictureBox.h"

#include <QPainter>

namespace framework {

// Keeps the drawing in an image the size of the widget, which paintEvent merely copies to the
// screen, so what was painted survives repaints.
PictureBox::PictureBox(QWidget *parent) : QWidget(parent), m_back(palette().color(QPalette::Button))
{
    m_canvas = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
    m_canvas.fill(m_back);
}

void PictureBox::clear()
{
    m_canvas.fill(m_back);
    update();
}

void PictureBox::setBackColor(const QColor &color)
{
    m_back = color;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_canvas);
}

void PictureBox::resizeEvent(QResizeEvent *)
{
    // At least 1 by 1, since a QImage of size 0 is null and cannot be painted on. Shrinking crops
    // the drawing for good.
    QImage grown(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
    grown.fill(m_back);
    QPainter p(&grown);
    p.drawImage(0, 0, m_canvas);
    p.end();
    m_canvas = grown;
}

} // namespace framework
