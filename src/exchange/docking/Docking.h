#pragma once

#include "db/Connection.h"

#include <QString>

#include <array>
#include <functional>


namespace qmz3::exchange {

// Docking (ドッキング): chosen contents of another project file, the reference project (取込物件),
// are merged into the open project (編集物件). The node/floor criteria are replaced, the take-off
// sheets and reference lists appended under new keys and output orders, the project member master
// added to (rows of the same key overwritten by choice).
//
// The whole merge runs in one transaction on the open project's work copy: a failure anywhere
// leaves the project exactly as it was. Nothing is written when the appended sheets would take a
// key or an output order beyond 9999, the numbers the sheet editor can address.

// The four item boxes and the overwrite option of the docking window.
struct DockingItems
{
    bool setsuKaiKijun = false; // 節階基準: replaced whole
    bool hiroi = false;         // 拾い: take-off sheets appended
    bool sanshouList = false;   // 参照リスト: reference lists appended
    bool buzaiMaster = false;   // 部材マスター: kinds, materials and weld sizes added
    // 参照側を優先して上書きで取り込む。: a master row whose key the open project has already takes
    // the reference project's values; false keeps the open project's row (取り込まない。).
    bool overwrite = true;

    [[nodiscard]] bool any() const { return setsuKaiKijun || hiroi || sanshouList || buzaiMaster; }
};

// The node/floor kind (垂直水平区分) as the comparison grid shows it, and back.
QString kindText(int code);
int kindCode(const QString &text);

// The overview-2 comparison of the two projects: what Frm_Dokkingu_G2 shows, with the rows the
// user chose to copy from the reference project.
struct Gaiyo2Comparison
{
    static constexpr int MaterialRows = 23; // "A" to "W"
    static constexpr int PartRows = 16;
    static constexpr int ProcessRows = 16;

    struct Material
    {
        QString open, reference; // 材質名称
        bool select = false;
    };
    struct Standard
    {
        QString open, reference; // 材質基準値鋼材 (row 0), 材質基準値ボルト (row 1)
        bool select = false;
    };
    struct Part
    {
        QString openName, openKind, referenceName, referenceKind; // 部位名称, 垂直水平区分 as text
        bool select = false;
    };
    struct Process
    {
        QString open, reference; // 加工名称
        bool select = false;
    };

    std::array<Material, MaterialRows> materials;
    std::array<Standard, 2> standards;
    std::array<Part, PartRows> parts;
    std::array<Process, ProcessRows> processes;

    // The material code of grid row i (0-based): "A" for 0.
    static QString materialCode(int row) { return QString(QChar(u'A' + row)); }
};

enum class Gaiyo2Result { Agree, Differ, Failed };

// Whether the overview-2 settings of the two projects agree: material, part and process rows in
// code order and the standard materials of 計算情報. A Null on either side counts as equal; a
// different number of rows is a difference. Failed (with the reason in error) when a table
// cannot be read.
Gaiyo2Result Gaiyo2Match(db::Connection &open, db::Connection &reference, QString *error);

// Fills the comparison grid from both projects, with the preset choices: a row is chosen when the
// open project does not use its code and the reference project does.
[[nodiscard]] bool loadGaiyo2Comparison(db::Connection &open, db::Connection &reference,
                                        Gaiyo2Comparison &grid, QString *error);

struct DockingResult
{
    bool ok = false;
    // What failed, in words for the user; empty on success.
    QString error;
    // What was written: headers appended per kind, detail rows appended, node/floor rows written,
    // master rows added and overwritten.
    int takeOffSheets = 0;
    int referenceLists = 0;
    int detailRows = 0;
    int setsuKaiRows = 0;
    int masterAdded = 0;
    int masterOverwritten = 0;
};

// Reports the progress count after each appended header and each reference master row, with the
// total counted before the first write.
using DockingProgress = std::function<void(int count, int total)>;

// The docking of the items into open, reading reference. choices, when given, are the rows chosen
// in the comparison dialog, copied first. One transaction: on failure nothing of it is written.
DockingResult runDocking(db::Connection &open, db::Connection &reference, const DockingItems &items,
                         const Gaiyo2Comparison *choices, const DockingProgress &progress = {});

// The reference project as the docking reads it: a copy of the chosen file in tempDir, brought to
// the current schema as an opened project would be, then opened read-only. The chosen file itself
// is never opened for writing. The copy goes when the source is closed or destroyed.
class DockingSource
{
public:
    DockingSource() = default;
    ~DockingSource() { close(); }
    DockingSource(const DockingSource &) = delete;
    DockingSource &operator=(const DockingSource &) = delete;

    // False, with the reason in error(), when the file cannot be copied or is no project.
    [[nodiscard]] bool open(const QString &chosenFile, const QString &tempDir);
    void close();
    db::Connection &cn() { return m_cn; }
    QString error() const { return m_error; }
    QString copyPath() const { return m_copy; }

private:
    db::Connection m_cn;
    QString m_copy;
    QString m_error;
};

} // namespace qmz3::exchange
