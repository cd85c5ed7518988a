#include "sheets/ui/SheetEditMenu.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace qmz3::sheets {

namespace {

const EditMenuItem editItems[] = {
    {0, u"元に戻す(&Z)", "Ctrl+Z"},
    {1, u"やり直し(&Y)", "Ctrl+Y"},
    {3, u"マスタ参照(&A)", nullptr},
    {5, u"切り取り(&T)", "Ctrl+X"},
    {6, u"ｺﾋﾟｰ(&C)", "Ctrl+C"},
    {7, u"貼り付け(&P)", "Ctrl+V"},
    {8, u"行挿入（空白）(&H)", "Ctrl+H"},
    {9, u"行挿入(ｺﾋﾟｰ）(&I)", "Ctrl+I"},
    {10, u"ｸﾘｱ(&K)", "Ctrl+K"},
    {11, u"行削除(&D)", "Ctrl+D"},
    {12, u"行追加", nullptr},
    {14, u"FB計算", nullptr},
    {15, u"ｽﾁﾌﾅｰ計算", nullptr},
    {16, u"ｶﾞｾｯﾄ計算...", nullptr},
    {17, u"ｽﾀｯﾄﾞ計算", nullptr},
    {19, u"標準入力", nullptr},
    {20, u"耐火被覆入力", nullptr},
    {21, u"塗装入力", nullptr},
    {22, u"計算結果表示", nullptr},
    {24, u"マスタ追加(&S)", nullptr},
};

} // namespace

void addEditMenuItems(QMenu &menu, const std::function<bool(int index)> &keep,
                      const std::function<void(const EditMenuItem &item, QAction *action)> &added)
{
    int next = -1;
    for (const EditMenuItem &item : editItems) {
        if (!keep(item.index)) {
            continue;
        }
        for (; next >= 0 && next < item.index; ++next) {
            menu.addSeparator();
        }
        added(item, menu.addAction(QString::fromUtf16(item.caption)));
        next = item.index + 1;
    }
}

int editItemOfKey(const QKeyEvent &key)
{
    const QKeySequence pressed(key.keyCombination());
    for (const EditMenuItem &item : editItems) {
        if (item.shortcut && QKeySequence(QString::fromLatin1(item.shortcut)) == pressed) {
            return item.index;
        }
    }
    return -1;
}

} // namespace qmz3::sheets
