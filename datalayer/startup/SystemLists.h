// Fillers of lists, combo boxes, grids and trees with the object and rebate
// kinds of the system database, for the suite's editing windows (none of the
// three child programs shows one).
//
// Each walks its recordset (RsSysObjet or RsSysFeuillure) in index order,
// shows the translated name and stores the code. Controls: a QComboBox or
// QListWidget is a list (code as the item's Qt::UserRole data); a QTreeWidget
// is a tree, or the list view of sys_RemplirListeObjets; a QTableWidget is a
// grid. A tree node keeps its key text ("G12", "K1203", "T305") in
// Qt::UserRole and its expanded picture in ExpandedIconRole.
#pragma once

#include <QIcon>
#include <QString>

class QWidget;
class QTreeWidget;

namespace datalayer {

inline constexpr int ExpandedIconRole = Qt::UserRole + 1;

// One line (or list-view item "K<group>") per object group.
void sys_RemplirListeObjets(QWidget *control);
// Groups as root nodes "G<group>", their types as children "K<code>".
void sys_RemplirArbreObjets(QTreeWidget *tree, const QIcon &groupImage, const QIcon &expandedImage,
                            const QIcon &itemImage);
// The types of one group: list lines, grid rows (row data the negated code)
// or tree nodes "G<code>" below the node `parentKey` (at the root when empty).
void sys_RemplirControleObjets(QWidget *control, int group, const QIcon &image = QIcon(),
                               const QIcon &expandedImage = QIcon(), const QString &parentKey = QString());
// The rebate types of one group, each followed by " (suffix)" when given.
void sys_RemplirListeFeuillures(QWidget *control, int group, bool clear, const QString &suffix = QString());
// Rebate groups as nodes "G<group x 100>" with their types "T<code>"; a group
// whose title is hidden gives root nodes "T<code>" named "group: type".
void sys_RemplirArbreFeuillures(QTreeWidget *tree, const QIcon &groupImage, const QIcon &expandedImage,
                                const QIcon &itemImage);

} // namespace datalayer
