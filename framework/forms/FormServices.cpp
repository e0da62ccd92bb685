// Form services (see FormServices.h).
#include "framework/forms/FormServices.h"

#include "framework/data/DataLayerLink.h"
#include "framework/forms/PictureBox.h"
#include "framework/StartupState.h"
#include "platform/os/FileNames.h"
#include "platform/os/ProgramInfo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>
#include <cmath>

namespace framework {

// Flattens a form's widget tree into a list of controls and runs bulk work over it, such as
// rescaling, enabling and repainting. collect does the walk, isCompound tells it where to stop,
// and frm_Controles hands the result to the other functions. Geometry goes between pixels and
// twips through the TwipsParPixelEcran factors. The main form is not cached: each lookup searches
// the top-level windows again, by this name or by an MDI area.
QString NomFormePrincipale;

namespace {

// Widgets whose children are their own inner parts, not controls of the form.
bool isCompound(const QWidget *w)
{
    // This has to precede the QAbstractScrollArea test below, which a QScrollArea also passes;
    // otherwise the controls in its content would be missing from the list.
    if (qobject_cast<const QScrollArea *>(w))
        return false; // its content is handled by the walk
    // A compound widget is still listed itself; only what lies below it is skipped. Lists, trees,
    // grids, text editors and QMdiArea are covered by QAbstractScrollArea.
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QTabBar *>(w) ||
           qobject_cast<const QToolBar *>(w) || qobject_cast<const QMenuBar *>(w) ||
           qobject_cast<const QStatusBar *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w) ||
           qobject_cast<const QProgressBar *>(w) || qobject_cast<const QAbstractSlider *>(w);
}

void collect(QWidget *parent, QList<QWidget *> &out)
{
    QList<QWidget *> children;
    // The pages are taken through the tab widget's own interface, in tab order, so its tab bar and
    // inner stack are never listed.
    if (auto *tabs = qobject_cast<QTabWidget *>(parent)) {
        for (int i = 0; i < tabs->count(); ++i)
            children << tabs->widget(i);
    } else if (auto *area = qobject_cast<QScrollArea *>(parent)) {
        if (area->widget())
            children << area->widget();
    } else {
        // A dialog owned by the form is also among its child objects; isWindow keeps it out.
        for (QObject *o : parent->children())
            if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && !qobject_cast<QMdiSubWindow *>(w))
                children << w;
    }
    // Each widget goes in before its own children, so a container always precedes its contents.
    for (QWidget *w : children) {
        out << w;
        if (!isCompound(w))
            collect(w, out);
    }
}

bool hasMdiArea(const QWidget *form)
{
    // The MDI area has to be the central widget itself; one nested inside another central widget
    // does not count.
    auto *main = qobject_cast<const QMainWindow *>(form);
    return main && qobject_cast<QMdiArea *>(main->centralWidget());
}

int twipsX(int pixels)
{
    return pixels * TwipsParPixelEcranX;
}
int twipsY(int pixels)
{
    return pixels * TwipsParPixelEcranY;
}
int pixelsX(double twips)
{
    // Rounds to the nearest pixel, so a round trip can shift a value: at 15 twips per pixel, 100
    // twips give 7 pixels, which are 105 twips.
    return static_cast<int>(std::lround(twips / TwipsParPixelEcranX));
}
int pixelsY(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsParPixelEcranY));
}

} // namespace

QList<QWidget *> frm_Controles(QWidget *form)
{
    QList<QWidget *> out;
    if (form)
        collect(form, out);
    return out;
}

QRect frm_RectangleTwips(const QWidget *form)
{
    const QRect r = form->frameGeometry();
    return QRect(r.x() * TwipsParPixelEcranX, r.y() * TwipsParPixelEcranY, r.width() * TwipsParPixelEcranX,
                 r.height() * TwipsParPixelEcranY);
}

void frm_PlacerTwips(QWidget *form, const QRect &twips)
{
    // move places the outer frame but resize sets the inner size, so the frame's share is taken
    // off. At 15 twips per pixel, a width of 3000 is 200 pixels; with 16 pixels of frame the form
    // is resized to 184.
    const QSize frame = form->frameGeometry().size() - form->size();
    form->move(pixelsX(twips.x()), pixelsY(twips.y()));
    form->resize(pixelsX(twips.width()) - frame.width(), pixelsY(twips.height()) - frame.height());
}

void frm_SetMainFormName(const QString &name)
{
    NomFormePrincipale = name;
}

QList<QWidget *> frm_FormesOuvertes()
{
    QList<QWidget *> forms;
    // topLevelWidgets also returns hidden windows, so a form that is loaded but not shown is in
    // the list.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Window || type == Qt::Dialog)
            forms << w;
    }
    return forms;
}

int frm_IndexFormPrincipale()
{
    const QList<QWidget *> forms = frm_FormesOuvertes();
    // Without the empty-name test, a window with no objectName would match as long as no main form
    // name is set.
    for (int i = 0; i < forms.size(); ++i)
        if ((!NomFormePrincipale.isEmpty() && forms[i]->objectName() == NomFormePrincipale) || hasMdiArea(forms[i]))
            return i;
    return -1;
}

QWidget *frm_FormePrincipale()
{
    const int index = frm_IndexFormPrincipale();
    // The index comes from one list and is applied to a freshly built one, so nothing may open or
    // close a window between the two calls.
    return index < 0 ? nullptr : frm_FormesOuvertes().at(index);
}

void frm_PlacerProgressBar(QProgressBar *bar, QStatusBar *statusBar, int panel)
{
    if (!bar || !statusBar)
        return;
    // Applies any pending layout first; otherwise the panel geometry read below could be out of
    // date.
    if (statusBar->layout())
        statusBar->layout()->activate();
    QList<QWidget *> panels;
    // The bar itself and the size grip are left out, since either would shift the panel numbers.
    for (QObject *o : statusBar->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && w != bar && !qobject_cast<QSizeGrip *>(w))
            panels << w;
    if (panel < 1 || panel > panels.size())
        return;
    // Keep the bar where it is when its parent also holds the status bar.
    QWidget *parent = bar->parentWidget();
    // mapTo below needs parent to be the status bar or one of its ancestors, so a bar that lives
    // elsewhere is moved into the status bar.
    if (!parent || (parent != statusBar && !parent->isAncestorOf(statusBar))) {
        bar->setParent(statusBar);
        parent = statusBar;
    }
    const QRect p = panels[panel - 1]->geometry();
    // For a panel at left 100 and 80 wide, the bar starts 103 pixels from the status bar's left
    // edge and is 74 wide.
    const QPoint topLeft = statusBar->mapTo(parent, QPoint(p.left() + 3, 4));
    bar->setGeometry(topLeft.x(), topLeft.y(), p.width() - 6, statusBar->height() - 6);
    bar->raise();
}

void frm_AdapterGrandesPolices(QWidget *form, bool alsoForm)
{
    if (!form)
        return;
    // 15 twips per pixel is the size the forms are taken to be laid out for; at 12 the factor is
    // 0.8, and at 15 on both axes nothing is touched.
    const double fx = TwipsParPixelEcranX / 15.0;
    const double fy = TwipsParPixelEcranY / 15.0;
    if (fx == 1 && fy == 1)
        return;
    const auto scaled = [&](QWidget *w, bool withHeight) {
        const QRect g = w->geometry();
        w->setGeometry(static_cast<int>(std::lround(g.x() * fx)), static_cast<int>(std::lround(g.y() * fy)),
                       static_cast<int>(std::lround(g.width() * fx)),
                       withHeight ? static_cast<int>(std::lround(g.height() * fy)) : g.height());
    };
    if (alsoForm)
        scaled(form, true);
    for (QWidget *w : frm_Controles(form)) {
        auto *label = qobject_cast<QLabel *>(w);
        const bool image = label && !label->pixmap().isNull();
        const bool textBox =
            qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w);
        // Kinds that match no branch of this chain, such as buttons, check boxes and group boxes,
        // keep their geometry and font.
        if ((label && !image) || textBox) {
            scaled(w, true);
            QFont font = w->font();
            // pointSizeF is -1 for a font whose size was set in pixels; such a font is scaled
            // through its pixel size instead.
            if (font.pointSizeF() > 0)
                font.setPointSizeF(font.pointSizeF() * fx);
            else
                font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * fx)));
            w->setFont(font);
        } else if (dynamic_cast<PictureBox *>(w)) {
            scaled(w, true);
        } else if (image || qobject_cast<QComboBox *>(w)) {
            scaled(w, false);
        } else if (auto *bar = qobject_cast<QScrollBar *>(w); bar && bar->orientation() == Qt::Horizontal) {
            // A horizontal scroll bar keeps the system's height, as an image keeps its picture's.
            scaled(w, false);
        }
    }
}

bool frm_AjusterEnfantMDI(QWidget *form, int minimumWidth, int minimumHeight)
{
    if (!form)
        return false;
    QWidget *main = frm_FormePrincipale();
    const QString decoration =
        (main ? main->windowTitle() : QString()) + QStringLiteral(" - ") + VersionTexte + QStringLiteral(" - [");
    if (form->isMinimized())
        return false;
    if (form->isMaximized()) {
        // The main form is skipped because its own title is the first part of the decoration.
        if (form != main)
            form->setWindowTitle(decoration + form->windowTitle() + ']');
        return false;
    }
    QRect r = frm_RectangleTwips(form);
    const bool enlarged = r.width() < minimumWidth || r.height() < minimumHeight;
    if (enlarged) {
        // Only the side that is too short grows: with a minimum of 6000 by 4500, a form of 5000 by
        // 5000 becomes 6000 by 5000.
        r.setWidth(qMax(r.width(), minimumWidth));
        r.setHeight(qMax(r.height(), minimumHeight));
        frm_PlacerTwips(form, r);
    }
    const QString caption = form->windowTitle();
    // Undoes the maximised caption: "Main - 1.0 - [Stock]" loses the decoration at the front and
    // the closing bracket at the end, leaving "Stock".
    if (caption.contains(decoration, Qt::CaseInsensitive))
        form->setWindowTitle(caption.mid(decoration.size()).chopped(1));
    return enlarged;
}

namespace {

bool isContainer(const QWidget *w)
{
    // Labels, lists and text editors are QFrames too; the isCompound test keeps them from being
    // taken for containers.
    return (qobject_cast<const QFrame *>(w) && !isCompound(w)) || qobject_cast<const QGroupBox *>(w) ||
           dynamic_cast<const PictureBox *>(w);
}

} // namespace

void frm_ActiverControles(QWidget *form, bool enabled, bool formEnabled)
{
    if (!form)
        return;
    for (QWidget *w : frm_Controles(form)) {
        w->setEnabled(enabled);
        if (isContainer(w))
            frm_ActiverConteneur(form, w, enabled);
    }
    // Disabling the form also disables what is below it, but Qt keeps each control's own setting,
    // which applies again once the form is enabled.
    form->setEnabled(formEnabled);
}

void frm_ActiverConteneur(QWidget *form, QWidget *container, bool enabled)
{
    if (!form || !container)
        return;
    for (QWidget *w : frm_Controles(form)) {
        // Only direct children are handled here; deeper ones are reached by the recursion through
        // nested containers. Children of a plain QWidget are not set one by one but follow their
        // parent's state.
        if (w->parentWidget() != container)
            continue;
        w->setEnabled(enabled);
        if (isContainer(w))
            frm_ActiverConteneur(form, w, enabled);
    }
    container->setEnabled(enabled);
}

void frm_EchapFerme(QWidget *form, int &keyCode, bool noClose)
{
    if (!form || keyCode != 27 || noClose)
        return;
    QWidget *active = form->focusWidget();
    // Only an open drop-down keeps Escape for itself; with the list closed, the key closes the
    // form.
    if (auto *combo = qobject_cast<QComboBox *>(active); combo && combo->view() && combo->view()->isVisible())
        return;
    if (qobject_cast<QListView *>(active) || qobject_cast<QTreeView *>(active))
        return;
    // Cleared before close, so the caller sees the key as used even if the form refuses to close.
    keyCode = 0;
    form->close();
}

void frm_PositionAbsolue(QWidget *form, QWidget *control, int &x, int &y)
{
    if (!control)
        return;
    // Starts at the parent, so the control's own position is not added. At 15 twips per pixel, a
    // control in a frame at pixel (10, 20) on the form adds 150 + 15 = 165 to x and 300 + 30 = 330
    // to y.
    for (QWidget *w = control->parentWidget(); w && w != form; w = w->parentWidget()) {
        x += twipsX(w->x());
        y += twipsY(w->y());
    }
    x += TwipsParPixelEcranX;
    y += 2 * TwipsParPixelEcranY;
}

void frm_SetControlPointer(QWidget *control, int dragState)
{
    if (!control)
        return;
    if (dragState == 0 || dragState == 2) {
        // cursor() returns the parent's cursor when the control has none of its own, hence the
        // attribute test. Repeated "over" states then set nothing again.
        if (!control->testAttribute(Qt::WA_SetCursor) || control->cursor().shape() != Qt::ForbiddenCursor)
            control->setCursor(Qt::ForbiddenCursor);
    } else if (dragState == 1) {
        if (control->testAttribute(Qt::WA_SetCursor))
            control->unsetCursor();
    }
}

void frm_RafraichirListes(QWidget *form)
{
    for (QWidget *w : frm_Controles(form)) {
        if (qobject_cast<QTreeView *>(w) || qobject_cast<QListView *>(w) || qobject_cast<QTableView *>(w)) {
            auto *view = static_cast<QAbstractItemView *>(w);
            // Item views paint their rows on the viewport, so updating the view alone would not
            // redraw them.
            view->viewport()->update();
            view->update();
        } else if (dynamic_cast<PictureBox *>(w)) {
            w->update();
        }
    }
}

void frm_ChargerIcone(QWidget *form)
{
    if (!form)
        return;
    const QString path = platform::resolveNoCase(platform::programFolder() + QStringLiteral("Icone.Ico"));
    if (!QFileInfo(path).isFile())
        return;
    const QIcon icon(path);
    if (!icon.isNull())
        form->setWindowIcon(icon);
}

bool dv_CaseCochee(const QCheckBox *box)
{
    return box && box->checkState() == Qt::Checked;
}

} // namespace framework
