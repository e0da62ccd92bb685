// The caption of a control, whatever its Qt kind: a label's or a button's
// text, a group box's title, an action's text, a menu's title, a window's
// title. The form services and the form translation read and set captions
// through here.
#pragma once

#include <QString>

class QObject;

namespace framework {

// True with the caption in text when the control has one (a label showing a
// picture has none).
bool lireCaption(const QObject *control, QString &text);
// Sets the caption; false when the control has none.
bool ecrireCaption(QObject *control, const QString &text);

} // namespace framework
