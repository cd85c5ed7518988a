#pragma once

#include <functional>

class QAction;
class QKeyEvent;
class QMenu;

namespace qmz3::sheets {

// One item of a sheet's 編集 menu: its index among the menu's entries, caption and shortcut.
struct EditMenuItem
{
    int index;
    const char16_t *caption;
    const char *shortcut; // nullptr: none
};

// Adds to `menu`, in order, the 編集 items whose index `keep` accepts; an index skipped between
// two kept items stands for a separator. `added` wires up each new action.
void addEditMenuItems(QMenu &menu, const std::function<bool(int index)> &keep,
                      const std::function<void(const EditMenuItem &item, QAction *action)> &added);

// The index of the 編集 item whose shortcut `key` is (Ctrl+C: ItemCopy), or -1: a grid whose menu
// is a popup of its own runs the item's command on its keys.
int editItemOfKey(const QKeyEvent &key);

} // namespace qmz3::sheets
