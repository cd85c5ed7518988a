#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

class SheetDocument;

// The criteria of the member search. They outlive the search windows and are emptied when the
// editing window loads; an empty (or blank) text means no criterion.
struct SearchCriteria
{
    QString SearchBui, SearchSetsu, SearchKai, SearchKakou, SearchZaisitu;
    QString SearchZaisyu, SearchSizeA, SearchSizeB, SearchSizeC, SearchSizeD;
};

struct CodeName
{
    QString code;
    QString name;
};

// A member as stored: 材種コード and the four size texts, blanks kept.
struct MemberLine
{
    QString zaisyu, sizeA, sizeB, sizeC, sizeD;
    // The five texts joined by "|", as the drop-down shows them.
    QString text() const;
    bool operator==(const MemberLine &) const = default;
};

// The lists the criteria window offers and the hit list decodes with. Entry 0 of each list belongs
// to the blank first item and carries an empty code: choosing it sets no criterion.
struct SearchCodeLists
{
    QVector<CodeName> bui;     // used parts: code right-aligned in 2, name
    QStringList setsu;         // nodes of the floor list, consecutive repeats dropped
    QStringList kai;           // every floor of the floor list, lowest first
    QVector<CodeName> kakou;   // used processes: code right-aligned in 2, name
    QVector<CodeName> zaisitu; // used material grades ("X" named 材質無し), then joints 1..3
    QVector<CodeName> taika;   // used fire-proofing codes (one character)
    QVector<CodeName> tosou;   // used painting codes (one character)
    QVector<MemberLine> members;
    QHash<int, QString> buiNames; // every part's name by its code, for the hits
    QString error;                // why a list is short: the project could not be read
};

// Fills the lists from the project; a list that cannot be read is left short and error says why.
void searchCodeListsLoad(project::ProjectDb &project, SearchCodeLists &lists);

// Floors compared in building order: by their position in the project's floor list when all of
// them are listed, else by the fixed order B9..B1, 1..99, P1..P9, PR, R. A floor neither listed
// nor of those forms matches only itself.
class FloorOrder
{
public:
    explicit FloorOrder(const QStringList &floorsLowestFirst = {});
    // True when the floor is the sheet's first floor or lies between its first and last floor.
    [[nodiscard]] bool matches(const QString &floor, const QString &first, const QString &last) const;
    static std::optional<int> fixedRank(const QString &floor);

private:
    QHash<QString, int> m_position;
};

// One hit: a take-off row with its sheet. cells holds hit-grid columns 1..49 (index 0 = column 1,
// the check box, empty).
struct SearchHit
{
    int linkKey = 0;
    int detailKey = 0;
    MemberLine member; // as stored when found; a replace changes the row only if it still holds it
    bool seqBlank = false;
    QStringList cells;
};
constexpr int HitColumns = 49;

// Runs the search: every value bound, the floor compared in building order, hits in display order
// of the sheets and then by 明細キー. When the rows cannot be read whole: no hits, and *error says why.
QVector<SearchHit> searchRun(project::ProjectDb &project, const SearchCriteria &criteria,
                             const SearchCodeLists &lists, QString *error = nullptr);

// Where a jump lands: the sheet's key and the grid row the hit has once the sheet is shown (its
// place among the sheet's stored rows). Empty when the row no longer exists.
struct JumpTarget
{
    int key = 0;
    int row = 0;
    QString seq;        // the row's stored ＳＥＱ, trimmed
    int occurrence = 0; // its place (1-based) among the sheet's stored rows with that ＳＥＱ
};
// Nothing when the row or its sheet is gone, or when they cannot be read (then error says why).
std::optional<JumpTarget> searchJumpTarget(project::ProjectDb &project, const SearchHit &hit,
                                           QString *error = nullptr);

// The grid row of a jump's target in the sheet as the window holds it, unsaved inserted and
// deleted rows included: the row with the target's ＳＥＱ (the same place among rows that share
// it); a blank ＳＥＱ falls back to the stored place. 0 when no row holds it any more.
int jumpRowInGrid(const SheetDocument &doc, const JumpTarget &target);

// Widths of the entry line: the member kind in bytes, the integer part of サイズＡ to サイズＤ.
constexpr int ZaisyuWidth = 2;
constexpr int replaceSizeWidth(int size)
{
    return size < 2 ? 4 : 3;
}

// What the replace writes: the new 材種 and the integer part and tenth of each size, with the check
// boxes that choose the parts to replace.
struct ReplaceInput
{
    QString zaisyu;
    QString sizeInt[4];
    QString sizeTenth[4];
    bool useZaisyu = false;
    bool useSize[4] = {false, false, false, false};
};
// The stored size texts: integer part right-aligned in 4 (A, B) or 3 (C, D), then the tenth.
QStringList replaceSizes(const ReplaceInput &input);
// The refusal of a replace as its message lines and icon, or nothing when it may run.
struct Refusal
{
    QStringList lines;
    bool critical = false;
};
std::optional<Refusal> replaceCheck(bool jumped, int chosenRows, const ReplaceInput &input);

// Keys of the replace entry line (columns 1..9: 材種, then integer part and tenth of Ａ..Ｄ): the column
// Enter (back: Shift+Enter) moves to, and the column "." moves to from an integer part (0: the key
// is not taken).
int replaceEntryMove(int column, bool back);
int replaceEntryDot(int column);
// The key filter mode of an entry column: single-byte upper case for 材種, digits for the sizes.
int replaceEntryKeyMode(int column);

struct ReplaceResult
{
    int changed = 0;
    int skipped = 0; // removed, or changed since the search
    bool ok = true;
    QString error;
};
// Replaces in the chosen hits, in one transaction. A row counts as changed only while it still holds
// the member the search found.
ReplaceResult searchReplace(project::ProjectDb &project, const QVector<SearchHit> &chosen,
                            const ReplaceInput &input);

} // namespace qmz3::sheets
