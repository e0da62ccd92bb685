// Owner-drawn touches of forms: captions padded with dots, one box per
// character of a fixed-length entry, and a flat 3-D button face.
//
// The boxes and the button face are drawn on a PictureBox (persistent
// graphics), in pixels; colours come from the widget's palette (the title-bar
// colours are the active and inactive highlight).
#pragma once

class QLineEdit;
class QWidget;

namespace framework {

class PictureBox;

// Appends " ." to the control's caption while it stays narrower, in the form's
// font, than the control's width - 17 pixels (check box, option button) or +
// 3 pixels (other controls).
void frm_CompleterCaption(QWidget *form, QWidget *control);

// One box per position of the entry's maximum length: filled with the active
// title-bar colour where a character is typed, the inactive one elsewhere.
// Nothing for an entry without a maximum length.
void frm_DessinerCases(QLineEdit *textBox, PictureBox *box);

// A flat 3-D button face with glyph 0 (three dots) or 1 (a down triangle),
// greyed when the box is disabled.
void frm_DessinerBouton(PictureBox *box, int glyph);

} // namespace framework
