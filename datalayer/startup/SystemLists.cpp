/*
 * Fills lists, combo boxes, grids and trees with the translated object and rebate kinds of the
 * system database. Rows of the shared recordsets are turned into a common record by a reader
 * function, then passed by walk or walkGroup to a small function that adds them to the control.
 * This relies on the recordsets being on their group and type index, where a group's own row comes
 * just before its types. Each entry carries its code or a text key in Qt::UserRole, and the key
 * format differs between the fill routines.
 */
#include "datalayer/startup/SystemLists.h"

#include "datalayer/startup/SystemDatabase.h"

#include "framework/Translation.h"

#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace datalayer {

namespace {

// One row of either table, so that the same walking code serves objects and rebates.
struct Kind {
    int group = 0;
    int type = 0;
    QString name; // translated
    bool hideTitle = false;
    // Same coding as the lookups by name: group 3, type 2 gives 302, and the group row gives 3.
    int code() const { return type != 0 ? group * 100 + type : group; }
};

// Object kinds have no title setting, so hideTitle is always false.
Kind objectKind(const platform::RecordsetPtr &rs)
{
    return {rs->value(QStringLiteral("iIdGroupeObjet")).toInt(), rs->value(QStringLiteral("oIdTypeObjet")).toInt(),
            framework::trd_Traduire(rs->value(QStringLiteral("tNom")).toString()), false};
}

Kind rebateKind(const platform::RecordsetPtr &rs)
{
    // A Null setting reads as 0, so the title is shown.
    return {rs->value(QStringLiteral("oIdGroupeFeuillure")).toInt(),
            rs->value(QStringLiteral("oIdTypeFeuillure")).toInt(),
            framework::trd_Traduire(rs->value(QStringLiteral("tNom")).toString()),
            rs->value(QStringLiteral("bHideTitle")).toInt() != 0};
}

// Calls `visit` for each row of the recordset in its index order.
template <typename Visit>
void walk(const platform::RecordsetPtr &rs, Kind (*read)(const platform::RecordsetPtr &), Visit visit)
{
    // Uses the shared recordset's current row: `visit` must not seek or move the same recordset,
    // or the walk would go on from the wrong place.
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        visit(read(rs));
}

// Calls `visit` for the type rows that follow a group's own row.
template <typename Visit>
void walkGroup(const platform::RecordsetPtr &rs, int group, Kind (*read)(const platform::RecordsetPtr &), Visit visit)
{
    // Without a group row nothing is visited, even if type rows exist for that group.
    if (!rs->seek(QStringLiteral("="), {group, 0}))
        return;
    for (rs->moveNext(); !rs->eof(); rs->moveNext()) {
        const Kind kind = read(rs);
        // Rows of a group are adjacent in the index, so the first foreign one ends the walk. With
        // rows (3,0), (3,1), (3,2), (4,0), group 3 visits types 1 and 2.
        if (kind.group != group)
            break;
        visit(kind);
    }
}

bool isList(QWidget *control)
{
    return qobject_cast<QComboBox *>(control) || qobject_cast<QListWidget *>(control);
}

// Any other kind of widget is left as it is.
void clearList(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->clear();
    else if (auto *list = qobject_cast<QListWidget *>(control))
        list->clear();
}

void addLine(QWidget *control, const QString &text, int code)
{
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // Qt stores this value under Qt::UserRole, so a code is read back with the same role from
        // a combo box and a list.
        combo->addItem(text, code);
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        // Giving the list to the constructor appends the item and makes the list its owner.
        auto *item = new QListWidgetItem(text, list);
        item->setData(Qt::UserRole, code);
    }
}

// The node has no owner yet: the caller must add it to a tree or to another node.
QTreeWidgetItem *node(const QString &key, const QString &text, const QIcon &icon, const QIcon &expanded)
{
    auto *item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, Qt::UserRole, key);
    item->setIcon(0, icon);
    // Without an expanded icon the role stays unset, so readers must expect an empty value.
    if (!expanded.isNull())
        item->setData(0, ExpandedIconRole, expanded);
    return item;
}

QTreeWidgetItem *findNode(QTreeWidget *tree, const QString &key)
{
    // Goes through nested nodes too and returns the first match.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

} // namespace

void sys_RemplirListeObjets(QWidget *control)
{
    auto *listView = qobject_cast<QTreeWidget *>(control);
    Q_ASSERT_X(isList(control) || listView, "sys_RemplirListeObjets", "a list, combo box or list view is expected");
    if (listView)
        listView->clear();
    else
        clearList(control);
    walk(RsSysObjet, objectKind, [&](const Kind &kind) {
        // Only group rows are listed. Group 3 is stored as key "K3" in a list view and as the
        // number 3 in a list or combo box.
        if (kind.type != 0)
            return;
        if (listView)
            listView->addTopLevelItem(node(QStringLiteral("K%1").arg(kind.group), kind.name, QIcon(), QIcon()));
        else
            addLine(control, kind.name, kind.group);
    });
}

void sys_RemplirArbreObjets(QTreeWidget *tree, const QIcon &groupImage, const QIcon &expandedImage,
                            const QIcon &itemImage)
{
    tree->clear();
    // The group most recently met. Index order puts its row ahead of its types, so each type lands
    // under its own group; a type met before any group row is skipped.
    QTreeWidgetItem *groupNode = nullptr;
    walk(RsSysObjet, objectKind, [&](const Kind &kind) {
        if (kind.type == 0) {
            groupNode = node(QStringLiteral("G%1").arg(kind.group), kind.name, groupImage, expandedImage);
            tree->addTopLevelItem(groupNode);
        } else if (groupNode) {
            // Groups have keys such as "G3" and types keys such as "K302".
            groupNode->addChild(node(QStringLiteral("K%1").arg(kind.code()), kind.name, itemImage, QIcon()));
        }
    });
}

void sys_RemplirControleObjets(QWidget *control, int group, const QIcon &image, const QIcon &expandedImage,
                               const QString &parentKey)
{
    if (isList(control)) {
        clearList(control);
        walkGroup(RsSysObjet, group, objectKind, [&](const Kind &kind) { addLine(control, kind.name, kind.code()); });
    } else if (auto *grid = qobject_cast<QTableWidget *>(control)) {
        // Removes the rows but keeps the columns.
        grid->setRowCount(0);
        walkGroup(RsSysObjet, group, objectKind, [&](const Kind &kind) {
            const int row = grid->rowCount();
            grid->insertRow(row);
            auto *item = new QTableWidgetItem(kind.name);
            // The grid holds the code negated, -302 for group 3, type 2, so readers must turn the
            // sign back.
            item->setData(Qt::UserRole, -kind.code());
            grid->setItem(row, 0, item);
        });
    } else if (auto *tree = qobject_cast<QTreeWidget *>(control)) {
        // The tree is not cleared, so the entries join what is there and a second call adds them
        // again. An empty or unknown key puts them at the top level.
        QTreeWidgetItem *parent = parentKey.isEmpty() ? nullptr : findNode(tree, parentKey);
        walkGroup(RsSysObjet, group, objectKind, [&](const Kind &kind) {
            // Here "G" goes with the full code, as in "G302", whereas sys_RemplirArbreObjets uses
            // "K302" for the same type.
            QTreeWidgetItem *item = node(QStringLiteral("G%1").arg(kind.code()), kind.name, image, expandedImage);
            if (parent)
                parent->addChild(item);
            else
                tree->addTopLevelItem(item);
        });
    }
}

void sys_RemplirListeFeuillures(QWidget *control, int group, bool clear, const QString &suffix)
{
    // With `clear` false the entries are appended, which allows several groups in one list; a
    // suffix can then tell them apart, as in "name (suffix)".
    if (clear)
        clearList(control);
    walkGroup(RsSysFeuillure, group, rebateKind, [&](const Kind &kind) {
        addLine(control, suffix.isEmpty() ? kind.name : kind.name + QStringLiteral(" (") + suffix + ')', kind.code());
    });
}

void sys_RemplirArbreFeuillures(QTreeWidget *tree, const QIcon &groupImage, const QIcon &expandedImage,
                                const QIcon &itemImage)
{
    tree->clear();
    QTreeWidgetItem *groupNode = nullptr;
    // Keeps the current group's name for types whose group has no node of its own.
    Kind groupRow;
    walk(RsSysFeuillure, rebateKind, [&](const Kind &kind) {
        if (kind.type == 0) {
            groupRow = kind;
            // Reset first, so that types of a group with a hidden title do not fall under the
            // previous group's node.
            groupNode = nullptr;
            if (!kind.hideTitle) {
                // Group 3 gets "G300", the form that sys_FeuillureNom splits back into group 3,
                // type 0.
                groupNode = node(QStringLiteral("G%1").arg(kind.group * 100), kind.name, groupImage, expandedImage);
                tree->addTopLevelItem(groupNode);
            }
            return;
        }
        const QString key = QStringLiteral("T%1").arg(kind.code());
        // Under a hidden title the type goes to the top level and carries the group's name, as in
        // "group: type".
        if (groupNode)
            groupNode->addChild(node(key, kind.name, itemImage, QIcon()));
        else
            tree->addTopLevelItem(node(key, groupRow.name + QStringLiteral(": ") + kind.name, itemImage, QIcon()));
    });
}

} // namespace datalayer
