// Owner-drawn touches of forms (see FormDrawing.h).
#include "framework/forms/FormDrawing.h"

#include "framework/forms/ControlText.h"
#include "framework/forms/PictureBox.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <cmath>

namespace framework {

// Pads captions with dots and paints two small drawings on a PictureBox. The three functions are
// independent of each other. The two painters share one sequence: clear the box, paint on its
// canvas, end the painter, then call update so that the box copies the canvas to the screen.
void frm_CompleterCaption(QWidget *form, QWidget *control)
{
    if (!form || !control)
        return;
    QString caption;
    if (!lireCaption(control, caption))
        return;
    const bool option = qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control);
    // A check box 100 pixels wide is filled up to 83 pixels, a label of the same width up to 103.
    const int target = control->width() + (option ? -17 : 3);
    const QFontMetrics fm(form->font());
    // The width is measured with the next " ." already added, so the caption stays below target;
    // one that is already too long is left unchanged.
    while (fm.horizontalAdvance(caption + QStringLiteral(" .")) < target)
        caption += QStringLiteral(" .");
    ecrireCaption(control, caption);
}

void frm_DessinerCases(QLineEdit *textBox, PictureBox *box)
{
    // Qt's entry has no "no maximum": its default 32767 stands for it.
    const int n = textBox ? textBox->maxLength() : 0;
    if (!box || n <= 0 || n >= 32767)
        return;
    box->clear();
    const int p = 1;
    // With a scaleWidth of 100 and 5 positions, (100 - 4) / 5 = 19.2 rounds to 19, so the boxes
    // start at 0, 20, 40, 60 and 80.
    const int w = static_cast<int>(std::lround(double(box->scaleWidth() - p * (n - 1)) / n));
    const QPalette pal = box->palette();
    QPainter painter(&box->canvas());
    const int typed = textBox->text().size();
    for (int i = 0; i < n; ++i) {
        const QColor colour =
            i < typed ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Inactive, QPalette::Mid);
        painter.fillRect(QRect(i * (w + p), 0, w - p, box->scaleHeight()), colour);
    }
    painter.end();
    box->update();
}

void frm_DessinerBouton(PictureBox *box, int glyph)
{
    if (!box)
        return;
    const QPalette pal = box->palette();
    // setBackColor only stores the colour; the clear that follows fills the canvas with it, so the
    // order matters.
    box->setBackColor(pal.color(QPalette::Button));
    box->clear();
    box->raise();
    const int w = box->scaleWidth(), h = box->scaleHeight();
    QPainter p(&box->canvas());
    const auto frame = [&](int inset, const QColor &topLeft, const QColor &bottomRight) {
        p.setPen(topLeft);
        p.drawLine(inset, inset, w - 1 - inset, inset);
        p.drawLine(inset, inset, inset, h - 1 - inset);
        // The bottom and right lines come second, so the corners they share with the other two
        // take the bottomRight colour.
        p.setPen(bottomRight);
        p.drawLine(inset, h - 1 - inset, w - 1 - inset, h - 1 - inset);
        p.drawLine(w - 1 - inset, inset, w - 1 - inset, h - 1 - inset);
    };
    frame(0, pal.color(QPalette::Button), pal.color(QPalette::Shadow));
    frame(1, pal.color(QPalette::Light), pal.color(QPalette::Mid));
    // The frame calls leave their own pen behind, so the glyph's pen is set after them.
    p.setPen(box->isEnabled() ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Disabled, QPalette::ButtonText));
    if (glyph == 0) {
        for (int i = 0; i < 3; ++i)
            p.drawPoint(w - 11 + 3 * i, h - 5);
    } else {
        // In a 20 by 20 box the rows are y = 9, 10 and 11, running from x = 8 to 12, 9 to 11, and
        // 10 alone.
        const int cx = w / 2, cy = h / 2 - 1;
        for (int row = 0; row < 3; ++row) {
            const int half = 2 - row; // lines of 5, 3 and 1 pixels
            p.drawLine(cx - half, cy + row, cx + half, cy + row);
        }
    }
    p.end();
    box->update();
}

} // namespace framework
