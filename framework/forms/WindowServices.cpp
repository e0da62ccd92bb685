// Window services (see WindowServices.h).
#include "framework/forms/WindowServices.h"

#include "framework/forms/PictureBox.h"
#include "framework/StartupState.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLinearGradient>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

namespace framework {
namespace {

QStyle *currentStyle()
{
    return QApplication::style();
}

// Pixels of a twips amount, at least one.
int pixelsX(int twips)
{
    // At 15 twips per pixel, 30 twips give 2 pixels, while 5 twips round to 0 and are lifted to 1.
    return qMax(1, static_cast<int>(std::lround(double(twips) / TwipsParPixelEcranX)));
}
int pixelsY(int twips)
{
    return qMax(1, static_cast<int>(std::lround(double(twips) / TwipsParPixelEcranY)));
}

// Changing window flags hides a window; show it again when it was shown.
void setFlag(QWidget *window, Qt::WindowType flag, bool on)
{
    // Visibility is read before the flag changes; afterwards the window is already hidden and the
    // answer would be lost.
    const bool visible = window->isVisible();
    window->setWindowFlag(flag, on);
    if (visible)
        window->show();
}

// The growth adds to the current size, so each further call on the same control enlarges it again,
// by 2 pixels each way at 15 twips per pixel.
void grow(QWidget *control)
{
    control->resize(control->width() + pixelsX(30), control->height() + pixelsY(30));
}

} // namespace

// The width comes from the application's current style, in pixels, so it can change with the style
// and is not worth caching across a style change.
int api_VScrollWidth()
{
    return currentStyle()->pixelMetric(QStyle::PM_ScrollBarExtent) * TwipsParPixelEcranX;
}

int api_CaptionHeight()
{
    return currentStyle()->pixelMetric(QStyle::PM_TitleBarHeight) * TwipsParPixelEcranY;
}

// A window without a parent is left as it is. After this call no parent deletes the window any
// more, so its lifetime is up to whoever holds it.
void api_ClearOwner(QWidget *window)
{
    if (!window || !window->parentWidget())
        return;
    const bool visible = window->isVisible();
    // The overload with flags keeps the window's type and hints, which the one-argument setParent
    // would partly reset. Reparenting hides the window, hence the show() below.
    window->setParent(nullptr, window->windowFlags());
    if (visible)
        window->show();
}

// A widget that is no scroll area gives false. So does a scroll area that is itself not on screen,
// because isVisible() also depends on the ancestors.
bool api_HasVScroll(QWidget *window)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(window);
    return area && area->verticalScrollBar() && area->verticalScrollBar()->isVisible();
}

void api_TopMost(QWidget *window)
{
    if (window)
        setFlag(window, Qt::WindowStaysOnTopHint, true);
}

void api_NotTopMost(QWidget *window)
{
    if (window)
        setFlag(window, Qt::WindowStaysOnTopHint, false);
}

// The position is rounded to whole pixels before it is mapped, so the way back to twips is not
// exact. At 15 twips per pixel, x = 100 becomes pixel 7; with the client area at screen x 200 that
// gives 207, or 3105 in twips. Without a window x and y stay untouched.
bool api_ClientToScreenTwips(QWidget *window, int &x, int &y, bool backToTwips)
{
    if (!window)
        return false;
    const QPoint local(static_cast<int>(std::lround(double(x) / TwipsParPixelEcranX)),
                       static_cast<int>(std::lround(double(y) / TwipsParPixelEcranY)));
    const QPoint screen = window->mapToGlobal(local);
    x = screen.x();
    y = screen.y();
    if (backToTwips) {
        x *= TwipsParPixelEcranX;
        y *= TwipsParPixelEcranY;
    }
    return true;
}

bool api_RemoveCloseMenu(QWidget *window)
{
    if (!window)
        return false;
    // Visibility is read once before both changes, because the first one already hides the window;
    // that is why setFlag() is not called twice here.
    const bool visible = window->isVisible();
    // The close-button hint only counts once the window asks for customised decorations, so this
    // flag goes with the next one.
    window->setWindowFlag(Qt::CustomizeWindowHint, true);
    window->setWindowFlag(Qt::WindowCloseButtonHint, false);
    if (visible)
        window->show();
    return true;
}

void api_FormModalFrame(QWidget *form)
{
    // Qt::Dialog contains the window bit, so setting it on an embedded widget would tear it out of
    // its parent as a separate window. The isWindow() test keeps such widgets out.
    if (form && form->isWindow())
        setFlag(form, Qt::Dialog, true);
}

// Only a QFrame can show the raised frame; another widget keeps its look but still grows.
void api_ControlModalFrame(QWidget *control)
{
    if (auto *frame = qobject_cast<QFrame *>(control)) {
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame->setLineWidth(2);
    }
    if (control)
        grow(control);
}

void api_ControlSizable(QWidget *control)
{
    if (!control)
        return;
    if (auto *frame = qobject_cast<QFrame *>(control)) {
        frame->setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    }
    // Only direct children are searched, so a grip deeper inside the control does not count. The
    // search keeps repeated calls from stacking several grips, which belong to the control and are
    // deleted with it.
    if (!control->findChild<QSizeGrip *>(QString(), Qt::FindDirectChildrenOnly)) {
        auto *grip = new QSizeGrip(control);
        grip->show();
    }
    grow(control);
    // The grip is placed after grow() because its corner position depends on the final size. It is
    // placed once here; a later resize of the control does not pass through this code.
    if (auto *grip = control->findChild<QSizeGrip *>(QString(), Qt::FindDirectChildrenOnly))
        grip->move(control->width() - grip->sizeHint().width(), control->height() - grip->sizeHint().height());
}

namespace {

// Shared by the two sunken edges. A control that is not a QFrame is silently left unchanged, and
// unlike the raised frames the size stays the same.
void setEdge(QWidget *control, int shape, int lineWidth)
{
    auto *frame = qobject_cast<QFrame *>(control);
    if (!frame)
        return;
    frame->setFrameStyle(shape | QFrame::Sunken);
    frame->setLineWidth(lineWidth);
    frame->update();
}

} // namespace

void api_StaticEdge(QWidget *control)
{
    setEdge(control, QFrame::StyledPanel, 1);
}

void api_ClientEdge(QWidget *control)
{
    setEdge(control, QFrame::WinPanel, 2);
}

void api_DrawSunkenEdge(PictureBox *box)
{
    if (!box)
        return;
    QPainter p(&box->canvas());
    // The rectangle stops two pixels above the bottom of the box: with a height of 20 the light
    // line falls on row 17, and rows 18 and 19 keep what the canvas held.
    const QPalette pal = box->palette();
    // A soft single sunken line: shadow on the top and left, light below and right.
    const QRect r(0, 0, box->scaleWidth(), box->scaleHeight() - 2);
    p.setPen(pal.color(QPalette::Mid));
    // The shadow lines stop one pixel short, which leaves the top right and bottom left corners to
    // the light lines.
    p.drawLine(r.topLeft(), QPoint(r.right() - 1, r.top()));
    p.drawLine(r.topLeft(), QPoint(r.left(), r.bottom() - 1));
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(QPoint(r.left(), r.bottom()), r.bottomRight());
    p.drawLine(QPoint(r.right(), r.top()), r.bottomRight());
    p.end();
    box->update();
}

// Drawing in XOR with white inverts the pixels, so drawing the same bands again erases them. The
// rectangle comes back moved: a vertical bar passed at x = 100 covers 100-101 and then 98-99, and
// returns with left 98. To erase it, the caller must pass the original position again, not the
// returned one.
void api_DrawSplitter(QPainter &painter, QRect &rect, bool vertical)
{
    const auto band = [&](const QRect &r) {
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white, 1, Qt::DotLine);
        painter.setPen(pen);
        // A one-pixel pen makes drawRect cover one pixel more than the rectangle each way; the
        // adjustment keeps the band exactly two pixels thick.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.restore();
    };
    if (vertical) {
        rect = QRect(rect.left(), rect.top(), 2, rect.height());
        band(rect);
        rect.translate(-2, 0);
        band(rect);
    } else {
        rect = QRect(rect.left(), rect.top(), rect.width(), 2);
        band(rect);
        rect.translate(0, -2);
        band(rect);
    }
}

void api_DrawComboButton(PictureBox *box, bool pushed, bool enabled, bool flat)
{
    if (!box)
        return;
    QStyleOptionButton option;
    option.initFrom(box);
    option.rect = QRect(0, 0, box->scaleWidth(), box->scaleHeight());
    // initFrom() copies the state of the box widget itself; it is reset so that only the arguments
    // decide how the button looks.
    option.state = QStyle::State_None;
    if (enabled)
        option.state |= QStyle::State_Enabled;
    option.state |= pushed ? QStyle::State_Sunken : QStyle::State_Raised;
    if (flat)
        option.features |= QStyleOptionButton::Flat;
    QPainter p(&box->canvas());
    box->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &p, box);
    QStyleOption arrow = option;
    // The arrow's square has half the shorter side of the button. A button of 20 by 24 has its
    // centre at (9, 11), so the 10-pixel square starts at (4, 6), and at (5, 7) when pushed.
    const int side = qMin(option.rect.width(), option.rect.height()) / 2;
    arrow.rect = QRect(option.rect.center() - QPoint(side / 2, side / 2), QSize(side, side));
    if (pushed)
        arrow.rect.translate(1, 1);
    box->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &p, box);
    p.end();
    box->update();
}

bool api_DrawPushButton(PictureBox *box, const QString &caption, bool pushed)
{
    if (!box)
        return false;
    // Pending events are handled before the face is drawn, so other handlers of the program may
    // run in the middle of this call.
    QApplication::processEvents();
    const QPalette pal = box->palette();
    box->setBackColor(pal.color(QPalette::Button));
    QStyleOptionButton option;
    option.initFrom(box);
    option.rect = QRect(0, 0, box->scaleWidth(), box->scaleHeight());
    option.state = QStyle::State_Enabled | (pushed ? QStyle::State_Sunken : QStyle::State_Raised);
    QPainter p(&box->canvas());
    box->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &p, box);
    const QFontMetrics fm(box->font());
    // The caption is centred by its measured size and moves one pixel right and down when pushed.
    // In a box of 80 by 24, a text of 30 by 14 starts at (25, 5), or (26, 6) pushed.
    const int x = (box->scaleWidth() - fm.horizontalAdvance(caption)) / 2 + (pushed ? 1 : 0);
    const int y = (box->scaleHeight() - fm.height()) / 2 + (pushed ? 1 : 0);
    p.setFont(box->font());
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(QRect(x, y, fm.horizontalAdvance(caption) + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, caption);
    p.end();
    box->update();
    return true;
}

void api_DrawCaptionBar(PictureBox *box, const QIcon &icon, const QString &text)
{
    if (!box)
        return;
    box->clear();
    // The six leading spaces leave room for the icon, which is painted over the start of the bar
    // at the end. They also become part of the box's window title.
    const QString caption = icon.isNull() ? text : QStringLiteral("      ") + text;
    box->setWindowTitle(caption);
    const QPalette pal = box->palette();
    QPainter p(&box->canvas());
    const QRect r(0, 0, box->scaleWidth(), box->scaleHeight());
    QLinearGradient gradient(r.topLeft(), r.topRight());
    gradient.setColorAt(0, pal.color(QPalette::Active, QPalette::Highlight));
    gradient.setColorAt(1, pal.color(QPalette::Active, QPalette::Highlight).lighter(160));
    p.fillRect(r, gradient);
    QFont bold = box->font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(pal.color(QPalette::Active, QPalette::HighlightedText));
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    if (!icon.isNull()) {
        // The icon keeps two pixels above and below: a bar 20 high gets a 16-pixel icon. The
        // minimum of 1 covers a very flat bar.
        const int side = qMax(1, r.height() - 4);
        icon.paint(&p, QRect(2, 2, side, side));
    }
    p.end();
    box->update();
}

QString api_CompactText(QWidget *form, QWidget *control, const QString &text, int flags)
{
    if (!form || !control)
        return text;
    const QFontMetrics fm(form->font());
    // A control 200 pixels wide leaves 194 for the text. The path flag is tested first and wins
    // when several are set; without any of the three flags the text comes back whole.
    const int width = static_cast<int>(control->width() * 0.97);
    if (flags & DT_PATH_ELLIPSIS)
        return fm.elidedText(text, Qt::ElideMiddle, width);
    if (flags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
        return fm.elidedText(text, Qt::ElideRight, width);
    return text;
}

// This is a minimum for the list, worked out from the combo's width at the time of the call; it
// has to be called again after the combo is resized.
void api_SetComboDropWidth(QComboBox *combo, double factor)
{
    if (combo && combo->view())
        combo->view()->setMinimumWidth(static_cast<int>(factor * combo->width()));
}

void api_FitComboDropWidth(QComboBox *combo, QWidget *form)
{
    if (!combo || !combo->view())
        return;
    // The text is measured in the form's font when a form is given, otherwise in the combo's own.
    // The result is fixed at the call, so items added later are not counted.
    const QFontMetrics fm(form ? form->font() : combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = qMax(widest, fm.horizontalAdvance(combo->itemText(i)));
    combo->view()->setMinimumWidth(widest + 5);
}

// The list is taken to open downwards from the upper half of the screen and upwards from the lower
// half. With a screen height of 1080 and the combo at 500, 40 items need 600 and would end at
// 1100, so the height becomes 560 and 37 items show. With the combo at 700, 60 items need 900, are
// cut to 680, and 45 show.
void api_FitComboDropHeight(QComboBox *combo)
{
    if (!combo || combo->count() <= 5)
        return;
    const int screenHeight = combo->screen() ? combo->screen()->geometry().height() : 0;
    const int top = combo->mapToGlobal(QPoint(0, 0)).y();
    int height = combo->count() * 15;
    if (top < screenHeight / 2) {
        if (top + height > screenHeight)
            height = screenHeight - top - 20;
    } else if (top - height < 0) {
        height = top - 20;
    }
    combo->setMaxVisibleItems(qMax(1, height / 15));
}

void api_ShowImageComboList(QComboBox *combo)
{
    if (!combo)
        return;
    combo->setFocus();
    combo->showPopup();
}

void api_PrintRichText(QTextEdit *box, QPrinter &printer, double leftCm, double topCm, double rightCm, double bottomCm)
{
    if (!box)
        return;
    // Centimetres become millimetres, and the margins must be set before printing because the page
    // layout is read then. They stay set on the caller's printer afterwards.
    printer.setPageMargins(QMarginsF(leftCm * 10, topCm * 10, rightCm * 10, bottomCm * 10), QPageLayout::Millimeter);
    box->document()->print(&printer);
}

} // namespace framework
