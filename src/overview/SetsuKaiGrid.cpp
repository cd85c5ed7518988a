#include "overview/SetsuKaiGrid.h"

#include "common/Log.h"
#include "db/Connection.h"
#include "project/ProjectDb.h"
#include "sheets/GridClip.h"

#include <algorithm>

namespace qmz3::overview {

namespace {

const QStringList emptyRow()
{
    return QStringList{QString(), QString(), QString()};
}

// "@@": a one-character text right-aligned in two, blank texts as two blanks.
QString at2(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        return QStringLiteral("  ");
    }
    return text.size() >= 2 ? text : text.rightJustified(2, u' ');
}

} // namespace

SetsuKaiGrid::SetsuKaiGrid()
{
    m_rows.fill(emptyRow(), MaxRows);
}

QString SetsuKaiGrid::cell(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > Columns) {
        return {};
    }
    return m_rows[row - 1][column - 1];
}

void SetsuKaiGrid::setCell(int row, int column, const QString &text)
{
    if (row < 1 || column < 1 || column > Columns) {
        return;
    }
    while (rowCount() < row) {
        m_rows.append(emptyRow());
    }
    m_rows[row - 1][column - 1] = text;
}

bool SetsuKaiGrid::rowHasData(const QStringList &row)
{
    return std::any_of(row.begin(), row.end(), [](const QString &t) { return !t.isEmpty(); });
}

int SetsuKaiGrid::lastDataRow() const
{
    for (int r = rowCount(); r >= 1; --r) {
        if (rowHasData(m_rows[r - 1])) {
            return r;
        }
    }
    return 0;
}

void SetsuKaiGrid::resetRowCount()
{
    const int keep = std::max(MaxRows, lastDataRow());
    m_rows.resize(keep);
    for (QStringList &row : m_rows) {
        if (row.size() != Columns) {
            row = emptyRow();
        }
    }
}

bool SetsuKaiGrid::load(project::ProjectDb &project)
{
    m_rows.fill(emptyRow(), MaxRows);
    db::Statement read = project.connection().prepare(
        QStringLiteral("SELECT \"階\", \"節\", \"ＳＥＱ\" FROM %1 ORDER BY \"キー\"")
            .arg(db::quoteIdentifier(QStringLiteral("節階基準"))));
    int r = 0;
    return read.forEachRow([&] {
        ++r;
        setCell(r, 1, read.value(0).toString());
        setCell(r, 2, read.value(1).toString().trimmed());
        setCell(r, 3, read.value(2).toString());
    });
}

bool SetsuKaiGrid::save(project::ProjectDb &project) const
{
    const QString table = db::quoteIdentifier(QStringLiteral("節階基準"));
    db::Transaction tx(project.connection());
    if (!project.connection().exec(QStringLiteral("DELETE FROM %1").arg(table))) {
        return false;
    }
    db::Statement insert = project.connection().prepare(
        QStringLiteral("INSERT INTO %1 (\"キー\", \"階\", \"節\", \"ＳＥＱ\", \"階高\", "
                       "\"節高\") VALUES (?, ?, ?, ?, ?, ?)")
            .arg(table));
    int seq = 0;
    const int last = lastDataRow();
    for (int i = 1; i <= last; ++i) {
        const QString kai = cell(i, 1);
        const QString setsu = cell(i, 2);
        if (kai.trimmed().isEmpty() && setsu.trimmed().isEmpty()) {
            continue;
        }
        // A row with a node but no floor is stored whole, numbered like the others, so that the
        // input check reports it by its SEQ instead of it vanishing or being half-written.
        ++seq;
        insert.reset();
        insert.bindAll({i, at2(kai), at2(setsu), QString::number(seq).rightJustified(5, u' '),
                        QString(5, u' '), QString(5, u' ')});
        if (!insert.exec()) {
            return false;
        }
    }
    if (!tx.commit()) {
        return false;
    }
    db::Recordset &rs = project.rs(project::Slot::SetsuKaiKijun);
    if (rs.isOpen() && !rs.requery()) {
        // The rows are in the file; only the shared cursor lags behind.
        qCWarning(lcDb) << "cannot re-read the floors:" << rs.lastError();
    }
    return true;
}

int SetsuKaiGrid::keyFilter(int column, int keyCode)
{
    const bool control = keyCode == 8 || keyCode == 9 || keyCode == 10 || keyCode == 13 || keyCode == 32;
    const bool digit = keyCode >= '0' && keyCode <= '9';
    if (column == 1) {
        const bool letter =
            keyCode == 'B' || keyCode == 'F' || keyCode == 'M' || keyCode == 'P' || keyCode == 'R';
        return control || digit || letter ? keyCode : 0;
    }
    if (column == 2) {
        return control || digit ? keyCode : 0;
    }
    return keyCode;
}

QString SetsuKaiGrid::completeFR(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    if (t == u"F") {
        return QStringLiteral("F ");
    }
    if (t == u"R") {
        return QStringLiteral("R ");
    }
    return text;
}

bool SetsuKaiGrid::insertWouldLoseRows(int first, int count) const
{
    for (int r = std::max(first, 1); r <= rowCount(); ++r) {
        if (r + count > MaxRows && rowHasData(m_rows[r - 1])) {
            return true;
        }
    }
    return false;
}

bool SetsuKaiGrid::insertBlankRows(int first, int count)
{
    if (count <= 0 || first < 1 || insertWouldLoseRows(first, count)) {
        return false;
    }
    while (rowCount() < first - 1) {
        m_rows.append(emptyRow());
    }
    m_rows.insert(first - 1, count, emptyRow());
    resetRowCount();
    return true;
}

void SetsuKaiGrid::deleteRows(int first, int last)
{
    first = std::max(first, 1);
    last = std::min(last, rowCount());
    if (first > last) {
        return;
    }
    m_rows.remove(first - 1, last - first + 1);
    resetRowCount();
}

void SetsuKaiGrid::clear(const Selection &s)
{
    int c1 = s.wholeRows ? 1 : s.col1;
    int c2 = s.wholeRows ? 2 : std::min(s.col2, 2);
    if (!s.wholeRows && s.col1 >= 3) {
        return;
    }
    for (int r = std::max(s.row1, 1); r <= std::min(s.row2, rowCount()); ++r) {
        for (int c = std::max(c1, 1); c <= c2; ++c) {
            m_rows[r - 1][c - 1].clear();
        }
    }
}

void SetsuKaiGrid::copy(const Selection &s, sheets::GridClip &clip) const
{
    const int c1 = s.wholeRows ? 1 : s.col1;
    const int c2 = s.wholeRows ? Columns : s.col2;
    clip.cells.clear();
    for (int r = s.row1; r <= s.row2; ++r) {
        QStringList row;
        for (int c = c1; c <= c2; ++c) {
            row << cell(r, c);
        }
        clip.cells << row;
    }
    clip.gClipRows = s.wholeRows;
    clip.gClipKind = s.wholeRows ? QStringLiteral("Setukai") : QString();
    clip.gClipRowCount = s.wholeRows ? s.row2 - s.row1 + 1 : 0;
}

void SetsuKaiGrid::cut(const Selection &s, sheets::GridClip &clip)
{
    copy(s, clip);
    if (!s.wholeRows) {
        clear(s);
        return;
    }
    const int first = std::max(s.row1, 1);
    const int last = std::min(s.row2, rowCount());
    if (first > last) {
        return;
    }
    m_rows.remove(first - 1, last - first + 1);
    while (rowCount() < 25) {
        m_rows.append(emptyRow());
    }
}

bool SetsuKaiGrid::paste(const Selection &s, int activeRow, const sheets::GridClip &clip)
{
    if (s.wholeRows != clip.gClipRows || clip.cells.isEmpty()) {
        return false;
    }
    // Rows beyond the grid's end are not pasted, as the grid has no rows for them.
    if (s.wholeRows) {
        if (clip.gClipKind != u"Setukai") {
            return false;
        }
        // A clip row shorter than the grid leaves the cells beyond its end as they were.
        for (int i = 0; i < clip.gClipRowCount && i < clip.cells.size() && activeRow + i <= rowCount(); ++i) {
            const QStringList &src = clip.cells[i];
            for (int c = 1; c <= Columns && c <= src.size(); ++c) {
                setCell(activeRow + i, c, src[c - 1]);
            }
        }
        return true;
    }
    // Cells go into the selected block from the active row down; from a single cell the block is
    // the clip's own size. The clip repeats as a block of its widest row, and a shorter row leaves
    // the cells beyond its end as they were. SEQ is shown only and keeps its text.
    const bool single = s.row1 == s.row2 && s.col1 == s.col2;
    qsizetype width = 0;
    for (const QStringList &row : clip.cells) {
        width = std::max(width, row.size());
    }
    if (width == 0) {
        return false;
    }
    const int lastRow = single ? activeRow + int(clip.cells.size()) - 1 : std::max(s.row2, activeRow);
    const int lastColumn = single ? s.col1 + int(width) - 1 : s.col2;
    for (int r = activeRow; r <= lastRow && r <= rowCount(); ++r) {
        const QStringList &src = clip.cells[(r - activeRow) % clip.cells.size()];
        for (int c = s.col1; c <= lastColumn && c <= 2; ++c) {
            const qsizetype k = (c - s.col1) % width;
            if (k < src.size()) {
                setCell(r, c, src[k]);
            }
        }
    }
    return true;
}

bool SetsuKaiGrid::insertCopied(int activeRow, const sheets::GridClip &clip)
{
    if (clip.gClipKind != u"Setukai" || clip.gClipRowCount <= 0) {
        return false;
    }
    if (!insertBlankRows(activeRow, clip.gClipRowCount)) {
        return false;
    }
    Selection s;
    s.wholeRows = true;
    s.row1 = activeRow;
    s.row2 = activeRow + clip.gClipRowCount - 1;
    return paste(s, activeRow, clip);
}

} // namespace qmz3::overview
