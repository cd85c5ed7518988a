/*
 * Decides how the sheet grids react to keys: where Enter and its reverse move the cursor, which
 * typed or pasted characters each column takes, how a number box is edited, and which edit menu
 * items are on. Every function here is stateless and works only from its arguments. enterNext and
 * enterPrevious return a CellMove of column and row step, 1 when the walk wraps to the first
 * column and -1 when it backs past it. pastedCellText builds on filterCellText, which runs each
 * character through cellKeyFilter, and then cuts the result to the width from cellMaxLength.
 */
#include "sheets/SheetKeys.h"

#include "common/ByteText.h"

namespace qmz3::sheets {

namespace {

// Key codes as the character values the filters receive; the control ones pass every column filter
// so editing keys keep working.
constexpr int KeyBackspace = 8;
constexpr int KeyTab = 9;
constexpr int KeyLineFeed = 10;
constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int KeyBlank = 32;

// cellKeyFilter hands these back unchanged, and filterCellText then drops them so a pasted text
// carries none.
bool isControlKey(int k)
{
    return k == KeyBackspace || k == KeyTab || k == KeyLineFeed || k == KeyEnter || k == KeyEscape;
}

// The reference-list grid shows only the mode's group after column 17; these are the first
// columns of each group it walks into.
int refListGroupStart(InputMode mode)
{
    switch (mode) {
    case InputMode::Standard:
        return SheetCol::KougenShiji;
    case InputMode::FireProofing:
        return SheetCol::TaikaCode;
    case InputMode::Painting:
        return SheetCol::TosouCode;
    case InputMode::Results:
        break;
    }
    return 0; // results: no input group, the walk wraps
}

// The last column of the mode's group; enterPrevious from Memo in a reference list backs here on
// the previous row, and in results mode that is Kasho.
int refListGroupEnd(InputMode mode)
{
    switch (mode) {
    case InputMode::Standard:
        return SheetCol::BunkaiYousetsu;
    case InputMode::FireProofing:
        return SheetCol::TaikaSunpou;
    case InputMode::Painting:
        return SheetCol::Shouryaku;
    case InputMode::Results:
        break;
    }
    return SheetCol::Kasho;
}

// A letter range made upper case, everything else but a blank rejected.
int letterRange(int k, char16_t last)
{
    // A blank always passes. With last 'H', 'c' becomes 'C', while 'i' is above 'h' and 'Z' above
    // 'H', so both give 0, the rejected key.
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

// The walk's row step depends on reaching this column: MasterSymbol in the master grid, Memo in
// any other.
int firstColumn(GridKind kind)
{
    return kind == GridKind::Master ? SheetCol::MasterSymbol : SheetCol::Memo;
}

CellMove enterNext(GridKind kind, int column, InputMode mode)
{
    // Columns from ResultSpare on do not move: the same column comes back with row step 0.
    if (column >= SheetCol::ResultSpare) {
        return {column, 0};
    }
    int next = column + 1;
    // A size and its tenth column both jump to the next size, so Enter from SizeA lands on SizeB
    // without visiting SizeATenth; SizeD goes on to Fugou.
    switch (column) {
    case SheetCol::SizeA:
    case SheetCol::SizeATenth:
        next = SheetCol::SizeB;
        break;
    case SheetCol::SizeB:
    case SheetCol::SizeBTenth:
        next = SheetCol::SizeC;
        break;
    case SheetCol::SizeC:
    case SheetCol::SizeCTenth:
        next = SheetCol::SizeD;
        break;
    case SheetCol::SizeD:
    case SheetCol::SizeDTenth:
        next = SheetCol::Fugou;
        break;
    case SheetCol::ResultName:
        next = firstColumn(kind);
        break;
    default:
        break;
    }
    // After Kasho or Baisu a reference list enters the mode's group; in results mode
    // refListGroupStart gives 0 and the walk wraps to the first column instead.
    if (kind == GridKind::RefList) {
        if (column == SheetCol::Kasho || column == SheetCol::Baisu) {
            const int start = refListGroupStart(mode);
            next = start != 0 ? start : firstColumn(kind);
        } else if (column == SheetCol::SanshouList || column == SheetCol::KakouCode) {
            next = SheetCol::KougenShiji;
        } else if (column == SheetCol::KougenShiji) {
            next = SheetCol::UltraKasho;
        } else if (column == SheetCol::BunkaiYousetsu || column == SheetCol::TaikaSunpou ||
                   column == SheetCol::TaikaKai ||
                   (column >= SheetCol::Shouryaku && column <= SheetCol::ResultName)) {
            next = firstColumn(kind);
        }
    }
    // The row step is 1 only when next is the first column: in a take-off grid ResultName goes to
    // Memo of the next row.
    return {next, next == firstColumn(kind) ? 1 : 0};
}

CellMove enterPrevious(GridKind kind, int column, InputMode mode)
{
    if (column >= SheetCol::ResultSpare) {
        return {column, 0};
    }
    const bool ref = kind == GridKind::RefList;
    switch (column) {
    // From MasterSymbol the walk backs to ResultName of the previous row.
    case SheetCol::MasterSymbol:
        return {SheetCol::ResultName, -1};
    case SheetCol::Memo:
        if (kind == GridKind::Master) {
            return {SheetCol::MasterSymbol, 0};
        }
        return {ref ? refListGroupEnd(mode) : SheetCol::ResultName, -1};
    // Going back also skips tenth columns: SizeC and SizeBTenth both return to SizeB.
    case SheetCol::SizeB:
        return {SheetCol::SizeA, 0};
    case SheetCol::SizeBTenth:
    case SheetCol::SizeC:
        return {SheetCol::SizeB, 0};
    case SheetCol::SizeCTenth:
    case SheetCol::SizeD:
        return {SheetCol::SizeC, 0};
    case SheetCol::SizeDTenth:
    case SheetCol::Fugou:
        return {SheetCol::SizeD, 0};
    case SheetCol::SanshouList:
    case SheetCol::KakouCode:
    case SheetCol::KougenShiji:
    case SheetCol::TaikaCode:
    case SheetCol::TosouShiji:
    case SheetCol::TosouCode:
        // In a reference list the group starts back up to Kasho, mirroring the forward jump from
        // Kasho into the group.
        if (ref) {
            return {SheetCol::Kasho, 0};
        }
        break;
    case SheetCol::SrcKai:
        return {SheetCol::KougenShiji, 0};
    case SheetCol::UltraKasho:
        return {ref ? SheetCol::KougenShiji : SheetCol::SrcKai, 0};
    case SheetCol::ResultUnitWeight:
    case SheetCol::ResultWeight:
    case SheetCol::ResultName:
        if (ref) {
            return {SheetCol::Shouryaku, 0};
        }
        break;
    default:
        break;
    }
    // Any other column steps one to the left on the same row.
    return {column - 1, 0};
}

// Results mode has no group: the end is Kasho in a reference list and Baisu in any other grid.
int endColumn(GridKind kind, InputMode mode)
{
    switch (mode) {
    case InputMode::Standard:
        return SheetCol::BunkaiYousetsu;
    case InputMode::FireProofing:
        return SheetCol::TaikaKai;
    case InputMode::Painting:
        return SheetCol::Shouryaku;
    case InputMode::Results:
        break;
    }
    return kind == GridKind::RefList ? SheetCol::Kasho : SheetCol::Baisu;
}

// A size column's tenth column is the column right after it; 0 for any column without one.
int tenthColumn(int column)
{
    return (column == SheetCol::SizeA || column == SheetCol::SizeB || column == SheetCol::SizeC ||
            column == SheetCol::SizeD)
               ? column + 1
               : 0;
}

int cellKeyFilter(int column, int k)
{
    // Control keys are checked first so no column filter can swallow them.
    if (isControlKey(k)) {
        return k;
    }
    switch (column) {
    case SheetCol::MasterSymbol:
    case SheetCol::Zaisyu:
    case SheetCol::SanshouList:
    case SheetCol::Shouryaku:
        return common::KeyCheck(6, k);
    case SheetCol::ZaisituTugite:
        return common::KeyCheck(2, k);
    case SheetCol::Fugou:
        return common::KeyCheck(4, k);
    case SheetCol::KougenShiji:
    case SheetCol::SumiShiji:
    case SheetCol::BunkaiYousetsu:
    case SheetCol::TosouShiji:
        return common::KeyCheck(7, k);
    case SheetCol::SrcKai:
    case SheetCol::TaikaKai:
        // These columns take a blank, digits and B, P, R, F, M, with the lower-case letters made
        // upper; anything else gives 0.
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
    case SheetCol::TaikaCode:
    case SheetCol::TosouCode:
        // A zero is turned away here before KeyCheck sees it.
        return k == u'0' ? 0 : common::KeyCheck(1, k);
    case SheetCol::TaikaKeijou:
        return letterRange(k, u'H');
    case SheetCol::TosouKeijou:
        return letterRange(k, u'E');
    default:
        break;
    }
    if ((column >= SheetCol::SizeA && column <= SheetCol::SizeDTenth) ||
        (column >= SheetCol::SunpouW && column <= SheetCol::Baisu) || column == SheetCol::KakouCode ||
        column == SheetCol::UltraKasho || column == SheetCol::TaikaAtsu || column == SheetCol::TaikaItojaku ||
        column == SheetCol::TaikaSunpou || column == SheetCol::TosouNagasa) {
        return common::KeyCheck(1, k);
    }
    return k; // 2, 36 and beyond: no filter
}

bool picksFirstLetter(int column)
{
    return column == SheetCol::ZaisituTugite || column == SheetCol::TaikaCode ||
           column == SheetCol::TosouCode;
}

// Index of the first non-empty item whose first character matches the typed one in either case, or
// -1; typed 'a' among {"", "Bx", "ac"} gives 2.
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
    // Rejected characters (0) and control characters are left out; a case change made by the
    // filter is kept.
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
    // An empty text, or one equal to a list item, is taken as it is, without filtering or cutting.
    if (text.isEmpty() || items.contains(text)) {
        return text;
    }
    const QString filtered = filterCellText(column, text);
    const int width = cellMaxLength(column);
    // A width of 0 leaves the text filtered but uncut; otherwise CutByteWidth cuts it to that byte
    // width.
    return width > 0 ? common::CutByteWidth(width, filtered) : filtered;
}

bool isLockedColumn(int column)
{
    return column == SheetCol::MasterSymbol ||
           (column >= SheetCol::ResultQuantity && column <= SheetCol::Filler);
}

int cellMaxLength(int column)
{
    // Width per 1-based column; entry 0 is padding so a column number indexes the table directly.
    static const int widths[43] = {0, 16, 16, 0, 2, 4, 1, 4,  1, 3, 1, // 1..10
                                   3, 1,  1,  6, 6, 3, 3, 16, 2, 1,    // 11..20
                                   2, 3,  1,  0, 0, 3, 1, 4,  6, 2,    // 21..30
                                   0, 0,  1,  6, 5, 0, 0, 0,  0, 0,    // 31..40
                                   0, 5};
    // A column outside 1..GridColumns gives 0, which pastedCellText treats as no cut.
    return (column >= 1 && column <= GridColumns) ? widths[column] : 0;
}

int Num_KeyFilter(int keyCode, const QString &controlName)
{
    if (keyCode == KeyBlank || keyCode == KeyBackspace || keyCode == KeyEnter) {
        return keyCode;
    }
    // Only these two controls keep to digits and a point; any other name lets the key through.
    if (controlName == QStringLiteral("imNag") || controlName == QStringLiteral("imMen")) {
        return ((keyCode >= u'0' && keyCode <= u'9') || keyCode == u'.') ? keyCode : 0;
    }
    return keyCode;
}

QString numberBoxEdit(const QString &current, int selStart, int selLength, const QString &typed,
                      int maxLength)
{
    // The selection is clamped into the text: selStart 10 in "12.5" becomes 4 and the length 0.
    selStart = qBound(0, selStart, int(current.size()));
    selLength = qBound(0, selLength, int(current.size()) - selStart);
    const QString before = current.left(selStart);
    const QString after = current.mid(selStart + selLength);
    // Only a point outside the selection counts, since a selected point is replaced by the typed
    // text.
    bool point = before.contains(u'.') || after.contains(u'.');
    QString inserted;
    for (const QChar c : typed) {
        const int k = Num_KeyFilter(c.unicode(), QStringLiteral("imNag"));
        // Backspace and Enter survive the filter but carry no text to insert.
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
    // The inserted text is cut to the room left: maxLength 5, "12.5" with the caret at its end and
    // "678" typed gives room 1 and "12.56".
    const int room = qMax(0, maxLength - int(before.size() + after.size()));
    return before + inserted.left(room) + after;
}

EditMenuState SS_MenuEnabled(const EditMenuInput &in)
{
    EditMenuState s;
    // Without grid focus every item keeps the default of EditMenuState.
    if (!in.gridHasFocus) {
        return s;
    }
    for (int i : {3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22, 24}) {
        s.enabled[i] = true;
    }
    // Row insert, copy-insert and delete need whole rows selected.
    s.enabled[ItemInsertRow] = s.enabled[ItemInsertCopyRow] = s.enabled[ItemDeleteRow] = in.wholeRows;

    static const QStringList shapes27 = {
        QStringLiteral("BH"), QStringLiteral("H"),  QStringLiteral("HY"), QStringLiteral("LH"),
        QStringLiteral("CL"), QStringLiteral("RP"), QStringLiteral("SP"), QStringLiteral("GP"),
        QStringLiteral("P"),  QStringLiteral("C"),  QStringLiteral("LC"), QStringLiteral("CT"),
        QStringLiteral("HC"), QStringLiteral("L"),  QStringLiteral("LL"), QStringLiteral("LM")};
    const QString kind = in.zaisyu.trimmed();
    bool master = false;
    // The master items are on for Zaisyu through SizeDTenth always, and on the two shape columns
    // only when the trimmed Zaisyu is one of the listed shapes; the painting shape also takes BB
    // and BT.
    if (in.column >= SheetCol::Zaisyu && in.column <= SheetCol::SizeDTenth) {
        master = true;
    } else if (in.column == SheetCol::TaikaKeijou) {
        master = shapes27.contains(kind);
    } else if (in.column == SheetCol::TosouKeijou) {
        master = shapes27.contains(kind) || kind == QStringLiteral("BB") || kind == QStringLiteral("BT");
    }
    s.enabled[ItemMasterRef] = s.enabled[ItemMasterAdd] = master;

    // These items need row 2 or below as well as their column.
    s.enabled[ItemFB] = in.column == SheetCol::SunpouL && in.row > 1;
    s.enabled[ItemStiffener] = s.enabled[ItemGusset] =
        (in.column == SheetCol::SunpouW || in.column == SheetCol::SunpouL) && in.row > 1;
    s.enabled[ItemStud] = in.column == SheetCol::Kasho && in.row > 1;

    // Without an undo kind the undo and redo items keep their defaults.
    if (in.hasUndoKind) {
        s.enabled[ItemUndo] = in.canUndo;
        s.enabled[ItemRedo] = in.canRedo;
    }
    // The current mode's item is turned off, offset from ItemModeStandard by modeIndex, so only
    // another mode can be picked.
    s.enabled[ItemModeStandard + modeIndex(in.mode)] = false;
    return s;
}

} // namespace qmz3::sheets
