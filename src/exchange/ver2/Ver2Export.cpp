/*
 * Exports a project of this version into the Ver.2 form. Ver2ConvChk first reads the chosen
 * project and asks the user about data Ver.2 cannot hold, and ver2OutputNameProblem checks the
 * typed output name. exportVer2 then has the writer create a Ver.2 file from the template, fills
 * it through Ver2ConvCopy, packs it with LHA in TEMP and copies the archive to the output,
 * removing both work files on every path. Ver2ConvCopy reads each project table through the column
 * list of the Ver.2 layout, so the template decides which columns are read and in which order.
 * Ver2Conv shows the failure message and returns 1, and on this platform it stops before any file
 * is written because platformVer2Writer gives no writer.
 */
#include "exchange/ver2/Ver2Export.h"

#include "common/AtomicFile.h"
#include "common/ByteText.h"
#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "exchange/jet/JetFile.h"
#include "exchange/lha/LhaService.h"
#include "exchange/ver2/Ver2Conversion.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace qmz3::exchange {

namespace {

using Icon = common::Dialogs::Icon;

// Wraps the table name in the brackets that every error text of the copy uses.
QString tableText(const QString &table)
{
    return QStringLiteral("テーブル「") + table + QStringLiteral("」");
}

// Handling events after the update lets the progress window repaint while the long copy holds the
// thread.
void showProgress(const QString &title, int percent)
{
    common::Progress &p = common::progress();
    p.M_Dsp(title, percent);
    p.processEvents();
}

// The callers' queries select 1 with LIMIT 1, so a found row gives a non-null value and no row
// gives a null one.
bool hasRows(db::Connection &cn, const QString &sql, const QVariantList &params)
{
    const db::Lookup<QVariant> v = cn.scalar(sql, params);
    // A query that fails (a table or column missing from an older file) raises no warning: the
    // copy itself reads the table again and reports what is missing or could not be read.
    return !v.failed() && !v.value().isNull();
}

// The built-up shapes of the second warning: the kind code and its decomposition table.
struct Shape
{
    const char16_t *code;
    const char16_t *table;
};
// Ver2ConvChk tests these six shapes with takesStandardMaterial, and one match is enough to raise
// the second warning.
constexpr Shape kShapes[] = {
    {u"BH", u"分解ＢＨ"}, {u"BT", u"分解ＢＴ"}, {u"TH", u"分解ＴＨ"},
    {u"BB", u"分解ＢＢ"}, {u"BX", u"分解ＢＸ"}, {u"BY", u"分解ＢＹ"},
};

// Whether a shape's decomposition gives other materials in Ver.2: take-off rows of the shape
// without a material, a standard material taken first, and its decomposition on.
bool takesStandardMaterial(db::Connection &cn, const Shape &shape)
{
    const QString code = QString::fromUtf16(shape.code);
    // All three lookups must find a row, and && stops at the first one that finds none. RTRIM
    // makes a code of spaces count as empty, so '   ' is treated as having no material.
    return hasRows(cn,
                   QStringLiteral("SELECT 1 FROM \"拾い（Ｃ９）\" WHERE 材種コード = ? AND RTRIM(材質継手コード) = '' LIMIT 1"),
                   {code}) &&
           hasRows(cn,
                   QStringLiteral("SELECT 1 FROM 物件材種マスター WHERE 材種コード = ? AND 標準材質優先 = 1 "
                                  "AND RTRIM(標準材質コード) <> '' LIMIT 1"),
                   {code}) &&
           hasRows(cn,
                   QStringLiteral("SELECT 1 FROM ") + db::quoteIdentifier(QString::fromUtf16(shape.table)) +
                       QStringLiteral(" WHERE 分解フラグ = 1 LIMIT 1"),
                   {});
}

// True only when the user answers yes to the text followed by the question whether to go on.
bool askGoOn(const QString &text)
{
    return common::dialogs().yesNo(text + QStringLiteral("\n続行しますか？"), QString(), Icon::Warning);
}

// Both null and whitespace such as "  " count as blank.
bool isBlank(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// A null value stays null, not an empty text. Other values are cut to width bytes by CutByteWidth.
QVariant cutBytes(const QVariant &v, int width)
{
    return v.isNull() ? v : QVariant(common::CutByteWidth(width, v.toString()));
}

// The byte widths Ver.2 gives the texts this version made longer, by table and column.
int ver2Width(const QString &table, const QString &column)
{
    // Built once on first use. Only the listed table and column pairs are ever cut.
    static const QHash<QString, QHash<QString, int>> widths = {
        {QStringLiteral("拾い（Ｃ９）"), {{QStringLiteral("メモ"), 8}, {QStringLiteral("参照リスト記号"), 5}}},
        {QStringLiteral("登録リスト（Ｄ９）"), {{QStringLiteral("メモ"), 8}}},
        {QStringLiteral("物件メモマスター"), {{QStringLiteral("メモ"), 8}}},
        {QStringLiteral("計算"), {{QStringLiteral("メモ"), 8}, {QStringLiteral("参照リスト記号"), 5}}},
        {QStringLiteral("登録リスト（Ｄ１）"), {{QStringLiteral("登録リスト記号"), 5}}},
        {QStringLiteral("チェック用参照リスト"), {{QStringLiteral("登録リスト記号"), 5}}},
    };
    // An unknown table or column gives 0, which Ver2ConvCopy reads as no cut.
    return widths.value(table).value(column, 0);
}

// The writer of Ver.2 databases on this platform: none (see Ver2Conv).
std::unique_ptr<Ver2Writer> platformVer2Writer()
{
    return nullptr;
}

} // namespace

QString ver2TemplatePath()
{
    const QString root = common::paths().root();
    for (const QString &path : {root + QStringLiteral("/QMZ2/MST/鉄骨空ＤＢ.SD2"), root + QStringLiteral("/QMZ3/MST/鉄骨空ＤＢ.SD2")}) {
        // Only an existing regular file counts, so a directory of that name is passed over and the
        // QMZ3 path is tried next.
        if (QFileInfo(path).isFile()) {
            return path;
        }
    }
    return {};
}

// Only the first character is compared, and the comparison is case-sensitive. "A1" and "X" are
// kept, while "Q2", "a1", an empty text and null are dropped.
bool keepsVer2Material(const QVariant &code)
{
    const QString text = code.toString();
    if (code.isNull() || text.isEmpty()) {
        return false;
    }
    const QChar first = text.front();
    return (first >= u'A' && first <= u'P') || first == u'X';
}

bool Ver2ConvChk(const QString &path)
{
    db::Connection cn;
    if (!cn.open(path, db::Connection::Mode::ReadOnly)) {
        // Nothing to warn about that can be read; the export reports the file itself.
        return true;
    }
    // Set once any used material (使用区分 = 1) fails keepsVer2Material. The || keeps it true for all
    // later rows.
    bool dropsMaterials = false;
    db::Statement st = cn.prepare(QStringLiteral("SELECT 材質コード FROM 物件概要２材質 WHERE 使用区分 = 1"));
    // A read that fails raises no warning, as in hasRows: the copy reads the table again and reports
    // it.
    if (!st.forEachRow([&] { dropsMaterials = dropsMaterials || !keepsVer2Material(st.value(0)); })) {
        dropsMaterials = false;
    }
    // The warnings come in a fixed order. Declining the first returns before the shapes are
    // checked.
    if (dropsMaterials &&
        !askGoOn(QStringLiteral("物件概要２の材質は材質コードＡ～Ｐのみ変換され、残りは切り捨てられます."))) {
        return false;
    }
    bool flagged = false;
    for (const Shape &shape : kShapes) {
        // After one shape matches, || skips the queries for the remaining shapes.
        flagged = flagged || takesStandardMaterial(cn, shape);
    }
    if (flagged &&
        !askGoOn(QStringLiteral("ＢＨ、ＢＢ等の分解計算で標準材質優先を設定している場合は、Ｖ２での材質が異なります."))) {
        return false;
    }
    return true;
}

QString ver2OutputNameProblem(const QString &name)
{
    // The length is counted in bytes here, while the edit box in the name dialog only limits
    // characters. The length test runs before the blank test.
    if (common::LenByte(name) > 40) {
        return QStringLiteral("ファイル名を４０バイト以内で入力し直してください。");
    }
    if (name.trimmed().isEmpty()) {
        return QStringLiteral("出力ファイル名を入力してください。");
    }
    return {};
}

bool Ver2ConvCopy(db::Connection &project, Ver2Source &layout, Ver2Writer &writer, QString *error)
{
    const QStringList tables = Ver3ConvTables();
    // Prepared once and reused for each member row that needs its sheet floor. ORDER BY rowid DESC
    // takes the last written sheet row when a key appears more than once.
    db::Statement sheetFloor = project.prepare(
        QStringLiteral("SELECT ＳＲＣ階 FROM \"拾い（Ｃ１）\" WHERE キー = ? ORDER BY rowid DESC LIMIT 1"));
    // Only the first kConvCopiedTables entries of the list are copied.
    for (int i = 0; i < kConvCopiedTables; ++i) {
        const QString &table = tables[i];
        // A percentage of -1 leaves the progress window as it is.
        if (const int percent = ver3ConvPercentAt(i); percent >= 0) {
            showProgress(table, percent);
        }
        QList<JetColumn> columns;
        // The column list comes from the Ver.2 template layout, not from the project.
        if (!layout.columns(table, &columns)) {
            *error = layout.error();
            return false;
        }
        QStringList quoted;
        int srcFloorAt = -1;
        QList<std::pair<int, int>> cuts;
        // Every Ver.2 column must exist in the project table, and the first missing one stops the
        // whole export. The same pass records where the SRC floor column sits in 拾い（Ｃ９） and which
        // positions get cut.
        for (int c = 0; c < columns.size(); ++c) {
            const QString &name = columns[c].name;
            const db::Lookup<bool> there = project.hasColumn(table, name);
            if (there.failed()) {
                *error = db::failureText(tableText(table) + QStringLiteral("の読み込み"), project);
                return false;
            }
            if (!there.value()) {
                *error = tableText(table) + QStringLiteral("の列「") + name + QStringLiteral("」が物件データにありません。");
                return false;
            }
            quoted << db::quoteIdentifier(name);
            if (table == QStringLiteral("拾い（Ｃ９）") && name == QStringLiteral("ＳＲＣ階")) {
                srcFloorAt = c;
            }
            if (const int width = ver2Width(table, name); width > 0) {
                cuts.append({c, width});
            }
        }
        // A table whose layout lists no columns is skipped without a query.
        if (columns.isEmpty()) {
            continue;
        }
        const bool materials = table == QStringLiteral("物件概要２材質");
        // The columns are selected in Ver.2 order, so value c lines up with layout column c and
        // with the order addRow expects.
        db::Statement rows = project.prepare(QStringLiteral("SELECT ") + quoted.join(u',') + QStringLiteral(" FROM ") +
                                             db::quoteIdentifier(table) + QStringLiteral(" ORDER BY rowid"));
        QVariantList values;
        // On End the continue returns to the condition, now false, and leaves the loop. On Failed
        // the function returns.
        for (bool more = true; more;) {
            switch (rows.fetch()) {
            case db::Fetch::Row:
                break;
            case db::Fetch::End:
                more = false;
                continue;
            case db::Fetch::Failed:
                *error =
                    db::failureText(tableText(table) + QStringLiteral("の読み込み"), rows.errorText(), 0);
                return false;
            }
            values.clear();
            for (int c = 0; c < columns.size(); ++c) {
                values.append(rows.value(c));
            }
            // The first Ver.2 column of 物件概要２材質 is tested as the material code, and rows that fail
            // the test are not written. For example, a row with code "Q1" is dropped.
            if (materials && !keepsVer2Material(values[0])) {
                continue;
            }
            // Cuts run before the floor fill, and the floor column has no width entry, so a filled
            // floor is never cut.
            for (const auto &[at, width] : cuts) {
                values[at] = cutBytes(values[at], width);
            }
            // The Ver.2 sheet header has no floor of its own: a member row without one takes its
            // sheet's, found by the row's first Ver.2 column (the link key).
            if (srcFloorAt >= 0 && isBlank(values[srcFloorAt])) {
                // Reset before binding so the prepared query can run again for this row's key.
                sheetFloor.reset();
                sheetFloor.bind(1, values[0]);
                switch (sheetFloor.fetch()) {
                case db::Fetch::Row:
                    values[srcFloorAt] = sheetFloor.value(0);
                    break;
                case db::Fetch::End:
                    // With no sheet row for the key, the floor becomes two spaces.
                    values[srcFloorAt] = QVariant(QStringLiteral("  "));
                    break;
                case db::Fetch::Failed:
                    *error = db::failureText(tableText(QStringLiteral("拾い（Ｃ１）")) + QStringLiteral("の読み込み"),
                                             sheetFloor.errorText(), 0);
                    return false;
                }
            }
            if (!writer.addRow(table, values)) {
                *error = writer.error();
                return false;
            }
        }
    }

    return true;
}

bool exportVer2(const QString &source, const QString &output, Ver2Source &layout, Ver2Writer &writer,
                QString *error)
{
    db::Connection project;
    if (!project.open(source, db::Connection::Mode::ReadOnly)) {
        *error = db::failureText(source + QStringLiteral(" を開くこと"), project);
        return false;
    }
    // The Ver.2 file and its archive are work files in TEMP named after the output.
    const QString name = QFileInfo(output).fileName().chopped(4);
    // chopped(4) removes a four-character extension. For example, output "ABC.001" gives the work
    // file ABC.SD2.
    const QString sd2 = common::tempFile(name + QStringLiteral(".SD2"));
    // The archive path is taken before compressing so it can be copied and removed afterwards.
    const QString archive = lhaCompressTarget(sd2, common::tempDir());
    // && stops at the first failing step, so finish runs only after a full copy.
    bool done = writer.create(ver2TemplatePath(), sd2) && Ver2ConvCopy(project, layout, writer, error) &&
                writer.finish();
    // The project is closed before compression, whether or not the copy succeeded.
    project.close();
    if (!done) {
        // Ver2ConvCopy writes its own reason. When create or finish fails the error is still
        // empty, so the writer's text fills it.
        if (error->isEmpty()) {
            *error = writer.error();
        }
    } else if (LhaCompress(QStringLiteral("a -r"), sd2, common::tempDir())) {
        common::showMessage(QStringLiteral("圧縮処理に異常が発生しました。最初からやり直してください"), Icon::None,
                            QStringLiteral("確認"));
        done = false;
    } else if (!common::copyFileAtomic(archive, output, error)) {
        *error = output + QStringLiteral(" を作成できません。") + *error;
        done = false;
    }
    // Both work files are removed on success and on failure alike.
    QFile::remove(sd2);
    QFile::remove(archive);
    return done;
}

int Ver2Conv(const QString &source, const QString &output)
{
    // Progress shows 5 before any check, so it appears even when the export stops at once.
    showProgress(QStringLiteral("ＤＢ複写中"), 5);
    const QString templ = ver2TemplatePath();
    if (templ.isEmpty()) {
        common::showMessage(QStringLiteral("Ver2変換ファイル 鉄骨空ＤＢ.SD2が存在しません。"), Icon::Critical);
        // A missing template gets its own message, without the general failure heading used by
        // fail.
        return 1;
    }
    // An empty reason means a message was already shown, so only 1 is returned.
    const auto fail = [](const QString &reason) {
        if (!reason.isEmpty()) {
            common::showMessage(QStringLiteral("Ver.2物件データの作成に失敗しました。\n") + reason, Icon::Critical);
        }
        return 1;
    };
    std::unique_ptr<Ver2Writer> writer = platformVer2Writer();
    if (!writer) {
        return fail(QStringLiteral("このシステムにはVer.2形式（Jet）のデータベースを書き込む機能がないため、") +
                    QFileInfo(output).fileName().chopped(4) + QStringLiteral(".SD2を作成できません。出力ファイルは作成されていません。"));
    }
    JetFile layout;
    // The template is read as a Jet file for its table layouts, while the writer creates the file
    // itself.
    if (!layout.open(templ)) {
        return fail(layout.error());
    }
    QString error;
    return exportVer2(source, output, layout, *writer, &error) ? 0 : fail(error);
}

} // namespace qmz3::exchange
