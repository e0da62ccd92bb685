// Saving and restoring a form's geometry (see WindowGeometry.h).
#include "framework/forms/WindowGeometry.h"

#include "framework/forms/FormServices.h"
#include "framework/SettingsFile.h"
#include "framework/StartupState.h"
#include "platform/os/ProgramInfo.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace framework {
namespace {

// The name follows the running executable, without folder or last extension, so two programs of
// different names keep separate positions for forms that share an objectName.
QString section()
{
    return QFileInfo(platform::programFileName()).completeBaseName() + QStringLiteral(": Window info");
}

// A form given a fixed size has equal limits and is not sizable; one fixed in a single direction
// still counts as sizable.
bool isSizable(const QWidget *form)
{
    return form->minimumSize() != form->maximumSize();
}

// The screen in twips.
QSize screenTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->geometry().size() : QSize(800, 600);
    return QSize(px.width() * TwipsParPixelEcranX, px.height() * TwipsParPixelEcranY);
}

// The stored text goes through a double and is then cut to an int, so "120.7" reads as 120. The
// default only serves a key that has no value.
int readNumber(const QString &key, int defaultValue)
{
    return static_cast<int>(vs_LireDat(IniNumber, section(), key, QString::number(defaultValue)).toDouble());
}

} // namespace

void frm_SauverFenetre(QWidget *form)
{
    if (!form)
        return;
    form->setEnabled(false);
    if (form->isMinimized())
        return;
    const QString name = form->objectName();
    // The four -1 values are written for a fixed-size form too. On restore, .Width alone tells
    // that a sizable form was maximised; a fixed form merely finds no position and is centred.
    if (form->isMaximized()) {
        for (const char *key : {".Left", ".Top", ".Width", ".Height"})
            vs_EcrireDat(IniNumber, section(), name + QLatin1String(key), -1);
        return;
    }
    const QRect g = frm_RectangleTwips(form);
    vs_EcrireDat(IniNumber, section(), name + QStringLiteral(".Left"), g.x());
    vs_EcrireDat(IniNumber, section(), name + QStringLiteral(".Top"), g.y());
    if (isSizable(form)) {
        vs_EcrireDat(IniNumber, section(), name + QStringLiteral(".Width"), g.width());
        vs_EcrireDat(IniNumber, section(), name + QStringLiteral(".Height"), g.height());
    }
}

void frm_RestaurerFenetre(QWidget *form)
{
    if (!form)
        return;
    const QString name = form->objectName();
    const QRect current = frm_RectangleTwips(form);
    // -1 stands for "no position" and is also what a maximised form stores, so both cases reach
    // the centring below.
    int left = readNumber(name + QStringLiteral(".Left"), -1);
    int top = readNumber(name + QStringLiteral(".Top"), -1);
    int width = current.width(), height = current.height();
    bool savedMaximised = false;
    if (isSizable(form)) {
        width = readNumber(name + QStringLiteral(".Width"), current.width());
        if (width == -1)
            savedMaximised = true;
        else
            height = readNumber(name + QStringLiteral(".Height"), current.height());
    }

    // The reference: the main form, or the screen when it is minimised or
    // when the program has no main form open.
    const QSize screen = screenTwips();
    QRect reference(QPoint(0, 0), screen);
    bool referenceMaximised = false;
    if (const QWidget *main = frm_FormePrincipale(); main && !main->isMinimized()) {
        reference = frm_RectangleTwips(main);
        if (main->isMaximized()) {
            reference.moveTopLeft(QPoint(0, 0));
            referenceMaximised = true;
        }
    }

    // This path returns before the fitting steps, so the main form's rectangle is taken as it is.
    if (savedMaximised) {
        if (referenceMaximised)
            form->setWindowState(form->windowState() | Qt::WindowMaximized);
        else
            frm_PlacerTwips(form, reference);
        return;
    }

    // The margin is 40 pixels in twips: 600 at 15 twips per pixel.
    const int m = 40 * TwipsParPixelEcranX;
    const int refRight = reference.x() + reference.width();
    const int refBottom = reference.y() + reference.height();
    if (left == -1)
        left = reference.x() + (reference.width() - width) / 2;
    if (top == -1)
        top = reference.y() + (reference.height() - height) / 2;
    // Touching an edge counts as standing over it. With a reference from 0 to 15000 and a width of
    // 5000, a left of 10000 ends exactly at 15000 and is moved to 600.
    if (left <= reference.x() || left + width >= refRight)
        left = reference.x() + m;
    if (top <= reference.y() || top + height >= refBottom)
        top = reference.y() + 2 * m;
    // Moving comes before shrinking, so a form that fits keeps its size. On a screen 15360 wide, a
    // width of 15000 moved to 600 would end at 15600, so it becomes 15360 - 1200 = 14160.
    if (left + width >= screen.width()) {
        left = m;
        if (left + width > screen.width())
            width = screen.width() - 2 * m;
    }
    if (left < 0) {
        left = m;
        width = screen.width() - 2 * m;
    }
    if (top + height >= screen.height()) {
        top = m;
        if (top + height > screen.height())
            height = screen.height() - 2 * m;
    }
    if (top < 0) {
        top = m;
        height = screen.height() - 2 * m;
    }
    frm_PlacerTwips(form, QRect(left, top, width, height));
}

} // namespace framework
