// Window services offered to the programs' forms: metrics in twips, window
// ownership and z-order, frames of forms and controls, owner-drawn faces on
// picture boxes, combo-box drop-down sizing and the printing of a rich-text
// box.
//
// Twips and pixels convert through the screen's twips per pixel of the
// start-up state (TwipsParPixelEcranX, TwipsParPixelEcranY). Windows are our
// own Qt widgets: the window manager owns the decoration, so "removing the
// close menu" removes the close button and a "modal frame" is the dialog
// decoration.
#pragma once

#include <QIcon>
#include <QRect>
#include <QString>

class QComboBox;
class QPainter;
class QPrinter;
class QTextEdit;
class QWidget;

namespace framework {

class PictureBox;

// Text-shortening flags of api_CompactText.
inline constexpr int DT_PATH_ELLIPSIS = 0x4000;
inline constexpr int DT_END_ELLIPSIS = 0x8000;
inline constexpr int DT_WORD_ELLIPSIS = 0x40000;

// Width of a vertical scroll bar and height of a window caption, in twips.
int api_VScrollWidth();
int api_CaptionHeight();

// Makes the window a top-level window of its own (no owner).
void api_ClearOwner(QWidget *window);
// True when the scroll area shows its vertical scroll bar.
bool api_HasVScroll(QWidget *window);
void api_TopMost(QWidget *window);
void api_NotTopMost(QWidget *window);
// x and y (twips, client coordinates of the window) become screen pixels, or
// screen twips with backToTwips. False without a window.
bool api_ClientToScreenTwips(QWidget *window, int &x, int &y, bool backToTwips);
// Removes the window's close button. False without a window.
bool api_RemoveCloseMenu(QWidget *window);

void api_FormModalFrame(QWidget *form);
// A raised double frame; the control grows by 30 twips in both directions.
void api_ControlModalFrame(QWidget *control);
// A raised frame with a size grip; the control grows by 30 twips.
void api_ControlSizable(QWidget *control);
// A thin sunken frame; and the deeper sunken frame of an edit field.
void api_StaticEdge(QWidget *control);
void api_ClientEdge(QWidget *control);

// Owner-drawn faces on picture boxes.
void api_DrawSunkenEdge(PictureBox *box);
// Inverts a 4-pixel splitter bar in two 2-pixel bands at the rectangle's left
// (vertical) or top; the rectangle is left holding the second band.
void api_DrawSplitter(QPainter &painter, QRect &rect, bool vertical);
void api_DrawComboButton(PictureBox *box, bool pushed, bool enabled, bool flat);
bool api_DrawPushButton(PictureBox *box, const QString &caption, bool pushed);
void api_DrawCaptionBar(PictureBox *box, const QIcon &icon, const QString &text);
// The text shortened with an ellipsis (as the DT_ flags ask) to fit 97 % of
// the control's width in the form's font.
QString api_CompactText(QWidget *form, QWidget *control, const QString &text, int flags);

// Drop-down list width: factor times the combo's width; or the widest item
// plus 5 pixels.
void api_SetComboDropWidth(QComboBox *combo, double factor);
void api_FitComboDropWidth(QComboBox *combo, QWidget *form);
// For more than 5 items, 15 pixels per item, kept on the screen.
void api_FitComboDropHeight(QComboBox *combo);
void api_ShowImageComboList(QComboBox *combo);

// Prints the box's text on the printer inside the margins (centimetres), page
// after page.
void api_PrintRichText(QTextEdit *box, QPrinter &printer, double leftCm, double topCm, double rightCm, double bottomCm);

} // namespace framework
