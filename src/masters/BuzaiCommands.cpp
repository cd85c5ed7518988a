#include "masters/BuzaiCommands.h"

using namespace Qt::StringLiterals;

namespace qmz3::masters {

QString BuzaiClip::text() const
{
    QStringList lines;
    for (const QStringList &row : cells) {
        lines.append(row.join(u'\t'));
    }
    return lines.join(u"\r\n"_s) + (lines.isEmpty() ? QString() : u"\r\n"_s);
}

BuzaiClip BuzaiClip::fromText(const QString &text)
{
    BuzaiClip clip;
    QString body = text;
    body.replace(u"\r\n"_s, u"\n"_s);
    body.replace(u'\r', u'\n');
    if (body.endsWith(u'\n')) {
        body.chop(1);
    }
    if (body.isEmpty()) {
        return clip;
    }
    for (const QString &line : body.split(u'\n')) {
        clip.cells.append(line.split(u'\t'));
    }
    return clip;
}

BuzaiClip SS_Copy(const BuzaiSheet &sheet, const BuzaiBlock &block)
{
    BuzaiClip clip;
    clip.rows = block.wholeRows;
    const int c1 = block.wholeRows ? 1 : block.column1;
    const int c2 = block.wholeRows ? sheet.columns() : block.column2;
    for (int r = block.row1; r <= block.row2; ++r) {
        QStringList row;
        for (int c = c1; c <= c2; ++c) {
            row.append(sheet.cell(r, c));
        }
        clip.cells.append(row);
    }
    return clip;
}

BuzaiClip SS_Cut(BuzaiSheet &sheet, const BuzaiBlock &block)
{
    BuzaiClip clip = SS_Copy(sheet, block);
    if (block.wholeRows) {
        SS_DeleteRow(sheet, block);
    } else {
        SS_Clear(sheet, block);
    }
    return clip;
}

void SS_Paste(BuzaiSheet &sheet, int activeRow, int activeColumn, const BuzaiClip &clip)
{
    const int firstColumn = clip.rows ? 1 : activeColumn;
    for (int i = 0; i < clip.cells.size(); ++i) {
        const QStringList &row = clip.cells[i];
        for (int j = 0; j < row.size(); ++j) {
            const int c = firstColumn + j;
            if (c > sheet.columns()) {
                break;
            }
            sheet.setCell(activeRow + i, c, row[j]);
        }
    }
}

void SS_InsertRow(BuzaiSheet &sheet, const BuzaiBlock &block)
{
    if (block.wholeRows) {
        sheet.insertRows(block.row1, block.row2 - block.row1 + 1);
    }
}

void SS_InsertCopyRow(BuzaiSheet &sheet, int activeRow, const BuzaiClip &clip)
{
    if (!clip.rows || clip.cells.isEmpty()) {
        return;
    }
    sheet.insertRows(activeRow, int(clip.cells.size()));
    SS_Paste(sheet, activeRow, 1, clip);
}

void SS_Clear(BuzaiSheet &sheet, const BuzaiBlock &block)
{
    const int c1 = block.wholeRows ? 1 : block.column1;
    const int c2 = block.wholeRows ? sheet.columns() : block.column2;
    for (int r = block.row1; r <= qMin(block.row2, sheet.rowCount()); ++r) {
        for (int c = c1; c <= c2; ++c) {
            sheet.setCell(r, c, QString());
        }
    }
}

void SS_DeleteRow(BuzaiSheet &sheet, const BuzaiBlock &block)
{
    if (block.wholeRows) {
        sheet.removeRows(block.row1, block.row2 - block.row1 + 1);
    }
}

void SS_AddRow(BuzaiSheet &sheet)
{
    sheet.setRowCount(sheet.rowCount() + 100);
}

bool popupItemEnabled(int item, bool wholeRows)
{
    return wholeRows || !(item == 3 || item == 4 || item == 6 || item == 9);
}

bool blockHoldsSpecialKind(const BuzaiSheet &kindSheet, const BuzaiBlock &block)
{
    for (int r = block.row1; r <= block.row2; ++r) {
        if (isSpecialKind(kindSheet.cell(r, KindCol::Code))) {
            return true;
        }
    }
    return false;
}

QString specialKindRefusalText()
{
    return u"特殊材種の｢切り取り｣｢ｸﾘｱ｣｢削除｣はできません。"_s;
}

} // namespace qmz3::masters
