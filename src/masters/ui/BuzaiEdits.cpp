#include "masters/ui/BuzaiEdits.h"

#include "common/Dialogs.h"
#include "common/ui/PlatformUi.h"
#include "sheets/SheetKeys.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace qmz3::masters::ui {

bool confirmRowDelete()
{
    using Dialogs = common::Dialogs;
    common::SetMousePos(0, 0);
    return common::dialogs().message(u"行削除を行います。よろしいですか？"_s, QString(),
                                     Dialogs::Icon::Question, Dialogs::Buttons::OkCancel,
                                     Dialogs::Answer::Cancel) == Dialogs::Answer::Ok;
}

const QString MemberRowClipKind = u"BuzaiMst"_s;

void runClipEdit(int item, BuzaiSheet &sheet, const BuzaiBlock &block, int row, int column, sheets::GridClip &clip,
                 const QString &rowKind)
{
    const auto remember = [&](const BuzaiClip &taken) {
        clip.gClipRows = taken.rows;
        clip.gClipKind = taken.rows ? rowKind : QString();
        clip.gClipRowCount = taken.rows ? int(taken.cells.size()) : 0;
        clip.cells = taken.cells;
        QGuiApplication::clipboard()->setText(taken.text());
    };
    const auto pasted = [&] {
        const BuzaiClip copy{clip.gClipRows && clip.gClipKind == rowKind, clip.cells};
        const QString text = QGuiApplication::clipboard()->text();
        return text == copy.text() ? copy : BuzaiClip::fromText(text);
    };
    switch (item) {
    case sheets::ItemCut:
        remember(SS_Cut(sheet, block));
        break;
    case sheets::ItemCopy:
        remember(SS_Copy(sheet, block));
        break;
    case sheets::ItemPaste:
        SS_Paste(sheet, row, column, pasted());
        break;
    case sheets::ItemInsertRow:
        SS_InsertRow(sheet, block);
        break;
    case sheets::ItemInsertCopyRow:
        SS_InsertCopyRow(sheet, row, pasted());
        break;
    case sheets::ItemClear:
        SS_Clear(sheet, block);
        break;
    case sheets::ItemDeleteRow:
        SS_DeleteRow(sheet, block);
        break;
    case sheets::ItemAddRow:
        SS_AddRow(sheet);
        break;
    default:
        break;
    }
}

} // namespace qmz3::masters::ui
