#include "sheets/SheetKeys.h"

#include "common/ByteText.h"

namespace qmz3::sheets {

namespace {

constexpr int KeyBackspace = 8;
constexpr int KeyTab = 9;
constexpr int KeyLineFeed = 10;
constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int KeyBlank = 32;

bool isControlKey(int k)
{
    return k == KeyBackspace || k == KeyTab || k == KeyLineFeed || k == KeyEnter || k == KeyEscape;
}

// The reference-list grid shows only the mode's group after column 17; these are the first
// columns of each group it walks into.
int refListGroupStart(int mode)
{
    switch (mode) {
    case 0:
        return 20;
    case 1:
        return 25;
    case 2:
        return 32;
    default:
        return 0; // results: no input group, the walk wraps
    }
}

int refListGroupEnd(int mode)
{
    switch (mode) {
    case 0:
        return 24;
    case 1:
        return 29;
    case 2:
        return 35;
    default:
        return 16;
    }
}

// A letter range made upper case, everything else but a blank rejected.
int letterRange(int k, char16_t last)
{
    if (k == KeyBlank) {
        return k;
    }
    if (k >= u'a' && k <= last + (u'a' - u'A')) {
        return k - (u'a' - u'A');
    }
    if (k >= u'A' && k <= last) {
        return k;
    }
    return 0;
}

} // namespace

int firstColumn(GridKind kind)
{
    return kind == GridKind::Master ? 1 : 2;
}

CellMove enterNext(GridKind kind, int column, int mode)
{
    if (column >= 40) {
        return {column, 0};
    }
    int next = column + 1;
    switch (column) {
    case 5:
    case 6:
        next = 7;
        break;
    case 7:
    case 8:
        next = 9;
        break;
    case 9:
    case 10:
        next = 11;
        break;
    case 11:
    case 12:
        next = 13;
        break;
    case 39:
        next = firstColumn(kind);
        break;
    default:
        break;
    }
    if (kind == GridKind::RefList) {
        if (column == 16 || column == 17) {
            const int start = refListGroupStart(mode);
            next = start != 0 ? start : firstColumn(kind);
        } else if (column == 18 || column == 19) {
            next = 20;
        } else if (column == 20) {
            next = 22;
        } else if (column == 24 || column == 29 || column == 30 || (column >= 35 && column <= 39)) {
            next = firstColumn(kind);
        }
    }
    return {next, next == firstColumn(kind) ? 1 : 0};
}

CellMove enterPrevious(GridKind kind, int column, int mode)
{
    if (column >= 40) {
        return {column, 0};
    }
    const bool ref = kind == GridKind::RefList;
    switch (column) {
    case 1:
        return {39, -1};
    case 2:
        if (kind == GridKind::Master) {
            return {1, 0};
        }
        return {ref ? refListGroupEnd(mode) : 39, -1};
    case 7:
        return {5, 0};
    case 8:
    case 9:
        return {7, 0};
    case 10:
    case 11:
        return {9, 0};
    case 12:
    case 13:
        return {11, 0};
    case 18:
    case 19:
    case 20:
    case 25:
    case 31:
    case 32:
        if (ref) {
            return {16, 0};
        }
        break;
    case 21:
        return {20, 0};
    case 22:
        return {ref ? 20 : 21, 0};
    case 37:
    case 38:
    case 39:
        if (ref) {
            return {35, 0};
        }
        break;
    default:
        break;
    }
    return {column - 1, 0};
}

int endColumn(GridKind kind, int mode)
{
    switch (mode) {
    case 0:
        return 24;
    case 1:
        return 30;
    case 2:
        return 35;
    default:
        return kind == GridKind::RefList ? 16 : 17;
    }
}

int tenthColumn(int column)
{
    return (column == 5 || column == 7 || column == 9 || column == 11) ? column + 1 : 0;
}

int cellKeyFilter(int column, int k)
{
    if (isControlKey(k)) {
        return k;
    }
    switch (column) {
    case 1:
    case 4:
    case 18:
    case 35:
        return common::KeyCheck(6, k);
    case 3:
        return common::KeyCheck(2, k);
    case 13:
        return common::KeyCheck(4, k);
    case 20:
    case 23:
    case 24:
    case 31:
        return common::KeyCheck(7, k);
    case 21:
    case 30:
        if (k == KeyBlank || (k >= u'0' && k <= u'9')) {
            return k;
        }
        switch (k) {
        case u'b':
        case u'p':
        case u'r':
        case u'f':
        case u'm':
            return k - (u'a' - u'A');
        case u'B':
        case u'P':
        case u'R':
        case u'F':
        case u'M':
            return k;
        default:
            return 0;
        }
    case 25:
    case 32:
        return k == u'0' ? 0 : common::KeyCheck(1, k);
    case 27:
        return letterRange(k, u'H');
    case 33:
        return letterRange(k, u'E');
    default:
        break;
    }
    if ((column >= 5 && column <= 12) || (column >= 14 && column <= 17) || column == 19 || column == 22 ||
        column == 26 || column == 28 || column == 29 || column == 34) {
        return common::KeyCheck(1, k);
    }
    return k; // 2, 36 and beyond: no filter
}

bool picksFirstLetter(int column)
{
    return column == 3 || column == 25 || column == 32;
}

int firstLetterItem(const QStringList &items, QChar typed)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].isEmpty()) {
            continue;
        }
        const QChar first = items[i].at(0);
        if (first == typed.toUpper() || first == typed.toLower()) {
            return i;
        }
    }
    return -1;
}

QString filterCellText(int column, const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const int k = cellKeyFilter(column, c.unicode());
        if (k != 0 && !isControlKey(k)) {
            out += QChar(k);
        }
    }
    return out;
}

QString pastedCellText(int column, const QString &text, const QStringList &items)
{
    if (text.isEmpty() || items.contains(text)) {
        return text;
    }
    const QString filtered = filterCellText(column, text);
    const int width = cellMaxLength(column);
    return width > 0 ? common::CutByteWidth(width, filtered) : filtered;
}

bool isLockedColumn(int column)
{
    return column == 1 || (column >= 36 && column <= 41);
}

int cellMaxLength(int column)
{
    static const int widths[43] = {0, 16, 16, 0, 2, 4, 1, 4,  1, 3, 1, // 1..10
                                   3, 1,  1,  6, 6, 3, 3, 16, 2, 1,    // 11..20
                                   2, 3,  1,  0, 0, 3, 1, 4,  6, 2,    // 21..30
                                   0, 0,  1,  6, 5, 0, 0, 0,  0, 0,    // 31..40
                                   0, 5};
    return (column >= 1 && column <= 42) ? widths[column] : 0;
}

int Num_KeyFilter(int keyCode, const QString &controlName)
{
    if (keyCode == KeyBlank || keyCode == KeyBackspace || keyCode == KeyEnter) {
        return keyCode;
    }
    if (controlName == QStringLiteral("imNag") || controlName == QStringLiteral("imMen")) {
        return ((keyCode >= u'0' && keyCode <= u'9') || keyCode == u'.') ? keyCode : 0;
    }
    return keyCode;
}

QString numberBoxEdit(const QString &current, int selStart, int selLength, const QString &typed,
                      int maxLength)
{
    selStart = qBound(0, selStart, int(current.size()));
    selLength = qBound(0, selLength, int(current.size()) - selStart);
    const QString before = current.left(selStart);
    const QString after = current.mid(selStart + selLength);
    bool point = before.contains(u'.') || after.contains(u'.');
    QString inserted;
    for (const QChar c : typed) {
        const int k = Num_KeyFilter(c.unicode(), QStringLiteral("imNag"));
        if (k == 0 || k == KeyBackspace || k == KeyEnter) {
            continue;
        }
        if (k == u'.') {
            // A second point would make the number unreadable; it is dropped, not stored.
            if (point) {
                continue;
            }
            point = true;
        }
        inserted += QChar(k);
    }
    const int room = qMax(0, maxLength - int(before.size() + after.size()));
    return before + inserted.left(room) + after;
}

EditMenuState SS_MenuEnabled(const EditMenuInput &in)
{
    EditMenuState s;
    if (!in.gridHasFocus) {
        return s;
    }
    for (int i : {3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22, 24}) {
        s.enabled[i] = true;
    }
    s.enabled[ItemInsertRow] = s.enabled[ItemInsertCopyRow] = s.enabled[ItemDeleteRow] = in.wholeRows;

    static const QStringList shapes27 = {
        QStringLiteral("BH"), QStringLiteral("H"),  QStringLiteral("HY"), QStringLiteral("LH"),
        QStringLiteral("CL"), QStringLiteral("RP"), QStringLiteral("SP"), QStringLiteral("GP"),
        QStringLiteral("P"),  QStringLiteral("C"),  QStringLiteral("LC"), QStringLiteral("CT"),
        QStringLiteral("HC"), QStringLiteral("L"),  QStringLiteral("LL"), QStringLiteral("LM")};
    const QString kind = in.zaisyu.trimmed();
    bool master = false;
    if (in.column >= 4 && in.column <= 12) {
        master = true;
    } else if (in.column == 27) {
        master = shapes27.contains(kind);
    } else if (in.column == 33) {
        master = shapes27.contains(kind) || kind == QStringLiteral("BB") || kind == QStringLiteral("BT");
    }
    s.enabled[ItemMasterRef] = s.enabled[ItemMasterAdd] = master;

    s.enabled[ItemFB] = in.column == 15 && in.row > 1;
    s.enabled[ItemStiffener] = s.enabled[ItemGusset] = (in.column == 14 || in.column == 15) && in.row > 1;
    s.enabled[ItemStud] = in.column == 16 && in.row > 1;

    if (in.hasUndoKind) {
        s.enabled[ItemUndo] = in.canUndo;
        s.enabled[ItemRedo] = in.canRedo;
    }
    if (in.mode >= 0 && in.mode <= 3) {
        s.enabled[ItemModeStandard + in.mode] = false;
    }
    return s;
}

} // namespace qmz3::sheets
