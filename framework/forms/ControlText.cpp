// Captions of Qt controls (see ControlText.h).
#include "framework/forms/ControlText.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace framework {

// Reads and writes the one text a control shows by testing its Qt kind in a fixed order and using
// the property of the first match. lireCaption and ecrireCaption test the same kinds in the same
// order, so a text read through one can be written back through the other; a new kind has to be
// added to both. When lireCaption returns false, text keeps its old value.
bool lireCaption(const QObject *control, QString &text)
{
    if (auto *label = qobject_cast<const QLabel *>(control)) {
        if (!label->pixmap().isNull())
            return false;
        text = label->text();
        return true;
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(control)) {
        text = button->text();
        return true;
    }
    if (auto *group = qobject_cast<const QGroupBox *>(control)) {
        text = group->title();
        return true;
    }
    // Menus have to be tested before the window case below: a QMenu is itself a popup window, so
    // it would otherwise answer with its windowTitle.
    if (auto *menu = qobject_cast<const QMenu *>(control)) {
        text = menu->title();
        return true;
    }
    if (auto *action = qobject_cast<const QAction *>(control)) {
        text = action->text();
        return true;
    }
    if (auto *widget = qobject_cast<const QWidget *>(control); widget && widget->isWindow()) {
        text = widget->windowTitle();
        return true;
    }
    return false;
}

bool ecrireCaption(QObject *control, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(control)) {
        // A QLabel holds either text or a picture, so setText here would wipe out the picture.
        if (!label->pixmap().isNull())
            return false;
        label->setText(text);
        return true;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(text);
        return true;
    }
    if (auto *group = qobject_cast<QGroupBox *>(control)) {
        group->setTitle(text);
        return true;
    }
    if (auto *menu = qobject_cast<QMenu *>(control)) {
        menu->setTitle(text);
        return true;
    }
    if (auto *action = qobject_cast<QAction *>(control)) {
        action->setText(text);
        return true;
    }
    if (auto *widget = qobject_cast<QWidget *>(control); widget && widget->isWindow()) {
        widget->setWindowTitle(text);
        return true;
    }
    return false;
}

} // namespace framework
