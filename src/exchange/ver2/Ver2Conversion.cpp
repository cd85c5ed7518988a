/*
 * Converts data from a Jet file of the earlier version into this version's database files. A
 * project conversion copies the empty template, fills its listed tables from the source, and puts
 * the copy in place of the target. A master conversion copies the target itself, empties each
 * table of the chosen kind and refills it. Both run inside convertIntoCopy, so the target changes
 * only after every table was copied and the transaction committed. copyVer2Table matches source
 * columns to target columns by name and adds the columns this version introduced with fixed
 * values, taken from ver3SetColumns or ver3MstSetColumns; progress is shown between tables.
 */
#include "exchange/ver2/Ver2Conversion.h"

#include "common/AtomicFile.h"
#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "exchange/jet/JetFile.h"

#include <QFileInfo>
#include <QHash>

#include <functional>

namespace qmz3::exchange {

namespace {

QString tableText(const QString &table)
{
    return QStringLiteral("テーブル「") + table + QStringLiteral("」");
}

// Lets pending events run after the update, so the display keeps up during the long copy loops.
void showProgress(const QString &title, int percent)
{
    common::Progress &p = common::progress();
    p.M_Dsp(title, percent);
    p.processEvents();
}

// Each named column is set to the integer 0.
QList<SetColumn> zeros(std::initializer_list<const char16_t *> names)
{
    QList<SetColumn> set;
    for (const char16_t *name : names) {
        set.append({QString::fromUtf16(name), QVariant(qint64(0))});
    }
    return set;
}

// Each named column is set to a string of `width` blanks; width 8 gives eight spaces.
QList<SetColumn> blanks(std::initializer_list<const char16_t *> names, int width)
{
    QList<SetColumn> set;
    for (const char16_t *name : names) {
        set.append({QString::fromUtf16(name), QVariant(QString(width, u' '))});
    }
    return set;
}

// The loss and requirement columns of the part and process summaries: ロス率, 所要数量, 所要重量ｔ,
// 所要重量ｋｇ and their sixteen numbered twins.
QList<SetColumn> requirementColumns()
{
    // Four plain columns, then three stems for each n from 1 to 16, named like 所要数量1, for 52
    // columns in all.
    QList<SetColumn> set = zeros({u"ロス率", u"所要数量", u"所要重量ｔ", u"所要重量ｋｇ"});
    for (int n = 1; n <= 16; ++n) {
        const QString digits = QString::number(n);
        for (const QString &stem : {QStringLiteral("所要数量"), QStringLiteral("所要重量ｔ"),
                                    QStringLiteral("所要重量ｋｇ")}) {
            set.append({stem + digits, QVariant(qint64(0))});
        }
    }
    return set;
}

// The decomposition tables got material-name columns in this version.
QList<SetColumn> decompositionNames(const QString &table)
{
    // Widths differ by table: 8 for the BH and BY names, 1 for BT. Any other table gets no
    // columns, which ver3MstSetColumns relies on as its fallback.
    if (table == QStringLiteral("分解ＢＨ")) {
        return blanks({u"材質名称１", u"材質名称２", u"材質名称３"}, 8);
    }
    if (table == QStringLiteral("分解ＢＴ")) {
        return blanks({u"材質名称１", u"材質名称２"}, 1);
    }
    if (table == QStringLiteral("分解ＢＹ")) {
        return blanks({u"材質名称１", u"材質名称２", u"材質名称３", u"材質名称４", u"材質名称５"}, 8);
    }
    return {};
}

QString failedText(const QString &reason)
{
    return QStringLiteral("Ver.2データの変換に失敗しました。\n") + reason;
}

} // namespace

QStringList Ver3ConvTables()
{
    // Order matters: the index drives the progress steps, and convertVer2Project copies the first
    // kConvCopiedTables entries in this order.
    static const QStringList tables = {
        QStringLiteral("物件概要１"),         QStringLiteral("物件概要２材質"),
        QStringLiteral("物件概要２部位"),     QStringLiteral("物件概要２加工"),
        QStringLiteral("物件概要３塗装"),     QStringLiteral("物件概要３耐火"),
        QStringLiteral("節階基準"),           QStringLiteral("拾い（Ｃ１）"),
        QStringLiteral("拾い（Ｃ９）"),       QStringLiteral("登録リスト（Ｄ１）"),
        QStringLiteral("登録リスト（Ｄ９）"), QStringLiteral("物件材種マスター"),
        QStringLiteral("物件材料マスター"),   QStringLiteral("物件溶接マスター"),
        QStringLiteral("分解ＢＢ"),           QStringLiteral("分解ＢＨ"),
        QStringLiteral("分解ＢＴ"),           QStringLiteral("分解ＢＸ"),
        QStringLiteral("分解ＢＹ"),           QStringLiteral("分解ＴＨ"),
        QStringLiteral("自動単重ＡＢ"),       QStringLiteral("自動単重ＡＬ"),
        QStringLiteral("自動単重ＡＲ"),       QStringLiteral("自動単重ＢＮ"),
        QStringLiteral("自動単重ＨＴ"),       QStringLiteral("自動単重ＴＳ"),
        QStringLiteral("自動単重設定"),       QStringLiteral("計算情報"),
        QStringLiteral("画面オプション"),     QStringLiteral("隅肉サイズ"),
        QStringLiteral("継手コード名称"),     QStringLiteral("物件メモマスター"),
        QStringLiteral("節階変換"),           QStringLiteral("チェック用参照リスト"),
        QStringLiteral("エラーリスト"),       QStringLiteral("アンマッチ"),
        QStringLiteral("計算"),               QStringLiteral("印刷情報"),
        QStringLiteral("大集計"),             QStringLiteral("部位別集計"),
        QStringLiteral("部位別比較"),         QStringLiteral("部位別鋼材寸法集計"),
        QStringLiteral("加工別集計"),         QStringLiteral("加工別鋼材寸法集計"),
        QStringLiteral("記号別比較"),         QStringLiteral("記号別集計"),
        QStringLiteral("記号別集計横軸"),     QStringLiteral("部材別集計"),
        QStringLiteral("部位別塗装集計"),     QStringLiteral("加工別塗装集計"),
        QStringLiteral("耐火部位階集計"),     QStringLiteral("耐火部位階集計横軸"),
        QStringLiteral("超音波集計"),         QStringLiteral("超音波集計横軸"),
        QStringLiteral("ＳＲＣ階集計"),       QStringLiteral("ＰＬ展開集計"),
        QStringLiteral("バージョン"),         QStringLiteral("節別集計"),
        QStringLiteral("節別集計横軸"),
    };
    return tables;
}

int ver3ConvPercentAt(int i)
{
    // Progress steps every sixth table: i 0 gives 10, 6 gives 20, 54 gives 100. Any other index,
    // including one past 54, gives -1 and no update.
    return i >= 0 && i <= 54 && i % 6 == 0 ? (i / 6 + 1) * 10 : -1;
}

QList<SetColumn> ver3SetColumns(const QString &table)
{
    // Built once on the first call. A table not listed gets an empty list from value(), so its
    // rows are copied with no added columns.
    static const QHash<QString, QList<SetColumn>> columns = [] {
        QHash<QString, QList<SetColumn>> c;
        c.insert(QStringLiteral("拾い（Ｃ１）"), blanks({u"ＳＲＣ階"}, 2));
        c.insert(QStringLiteral("拾い（Ｃ９）"), blanks({u"塗装形状コード"}, 1));
        c.insert(QStringLiteral("登録リスト（Ｄ９）"), blanks({u"塗装形状コード"}, 1));
        c.insert(QStringLiteral("物件材種マスター"), zeros({u"ガセット"}));
        for (const QString &t : {QStringLiteral("分解ＢＨ"), QStringLiteral("分解ＢＴ"), QStringLiteral("分解ＢＹ")}) {
            c.insert(t, decompositionNames(t));
        }
        c.insert(QStringLiteral("自動単重設定"), zeros({u"ＢＢ塗装計算式"}));
        // Project files set 超音波小数 to 1, while ver3MstSetColumns sets it to 0 for masters.
        c.insert(QStringLiteral("画面オプション"),
                 QList<SetColumn>{{QStringLiteral("超音波小数"), QVariant(qint64(1))}} +
                     zeros({u"スクラップ数量", u"スクラップ数量割合", u"ボルト所要数量"}));
        c.insert(QStringLiteral("計算"), zeros({u"塗装有重量"}));
        c.insert(QStringLiteral("印刷情報"),
                 zeros({u"大集計表塗装有重量", u"部位別集計表ロス込選択", u"加工別集計表ロス込選択", u"節別集計表",
                        u"節別集計表単位鋼材", u"節別集計表単位ボルト", u"節別集計表ロス込選択", u"節別集計表範囲",
                        u"節別集計表分類", u"節別集計表Ｐ初期値", u"部位別塗装集計表単位", u"加工別塗装集計表単位"}));
        c.insert(QStringLiteral("大集計"), zeros({u"所要重量（個）", u"塗装有所要重量"}));
        c.insert(QStringLiteral("部位別集計"), requirementColumns());
        c.insert(QStringLiteral("加工別集計"), requirementColumns());
        c.insert(QStringLiteral("超音波集計"), zeros({u"工現指示"}));
        return c;
    }();
    return columns.value(table);
}

QList<SetColumn> ver3MstSetColumns(const QString &table)
{
    // Used only for kind 6 masters. The screen option and automatic-weight setting tables get
    // integer zeros, decomposition tables get their name blanks, and every other table gets
    // nothing.
    if (table == QStringLiteral("画面オプション")) {
        return zeros({u"超音波小数", u"スクラップ数量", u"スクラップ数量割合", u"ボルト所要数量"});
    }
    if (table == QStringLiteral("自動単重設定")) {
        return zeros({u"ＢＢ塗装計算式"});
    }
    return decompositionNames(table);
}

QStringList Ver3MstConvTables(int kind)
{
    // Kinds 1 to 10 each name the tables of one master. Any other kind gives an empty list, which
    // convertVer2Master refuses before it touches the target.
    switch (kind) {
    case 1:
        return {QStringLiteral("継手コード名称"), QStringLiteral("材種マスター"), QStringLiteral("材料マスター"),
                QStringLiteral("溶接マスター")};
    case 2:
        return {QStringLiteral("材質")};
    case 3:
        return {QStringLiteral("部位")};
    case 4:
        return {QStringLiteral("塗装")};
    case 5:
        return {QStringLiteral("耐火")};
    case 6:
        return {QStringLiteral("画面オプション"), QStringLiteral("計算情報"), QStringLiteral("自動単重ＡＢ"),
                QStringLiteral("自動単重ＡＬ"),   QStringLiteral("自動単重ＡＲ"), QStringLiteral("自動単重ＢＮ"),
                QStringLiteral("自動単重ＨＴ"),   QStringLiteral("自動単重ＴＳ"), QStringLiteral("自動単重設定"),
                QStringLiteral("分解ＢＢ"),       QStringLiteral("分解ＢＨ"),     QStringLiteral("分解ＢＴ"),
                QStringLiteral("分解ＢＸ"),       QStringLiteral("分解ＢＹ"),     QStringLiteral("分解ＴＨ")};
    case 7:
        return {QStringLiteral("隅肉サイズ"), QStringLiteral("隅肉機能")};
    case 8:
        return {QStringLiteral("メモ")};
    case 9:
        return {QStringLiteral("用途ﾏｽﾀｰ")};
    case 10:
        return {QStringLiteral("構造ﾏｽﾀｰ")};
    default:
        return {};
    }
}

int ver3MstPercentAt(int kind, int i, int previous)
{
    // Kind 1 has four tables, shown as 25, 50, 75 and 100. Kind 6 shows 7 at the first table,
    // keeps previous through the middle ones, and shows 100 at the fifteenth (i 14). Kind 7 gives
    // 50, then 100. Single-table kinds show 100 at once.
    switch (kind) {
    case 1:
        return 25 * (i + 1);
    case 6:
        return i == 0 ? 7 : i == 14 ? 100 : previous;
    case 7:
        return 50 * (i + 1);
    default:
        return 100;
    }
}

// Appends every source row of `table` to the same table in target, through one prepared INSERT.
// Every source column must have a target column of the same name, ignoring case. set adds or
// overrides columns with fixed values. error gets the first failure's text.
bool copyVer2Table(Ver2Source &source, db::Connection &target, const QString &table,
                   const QList<SetColumn> &set, QString *error)
{
    QList<JetColumn> sourceColumns;
    if (!source.columns(table, &sourceColumns)) {
        *error = source.error();
        return false;
    }
    const db::Lookup<QList<db::ColumnInfo>> targetRead = target.columns(table);
    if (targetRead.failed()) {
        *error = db::failureText(QStringLiteral("変換先の") + tableText(table) + QStringLiteral("の読み込み"), target);
        return false;
    }
    const QList<db::ColumnInfo> &targetColumns = targetRead.value();
    if (targetColumns.isEmpty()) {
        *error = QStringLiteral("変換先に") + tableText(table) + QStringLiteral("がありません。");
        return false;
    }
    // Target names by their upper-cased form: Jet matched column names without regard to case.
    QHash<QString, QString> targetNames;
    for (const db::ColumnInfo &c : targetColumns) {
        targetNames.insert(c.name.toUpper(), c.name);
    }
    QStringList names;
    for (const JetColumn &c : sourceColumns) {
        // A source column with no target match, in any case, fails the table before any row is
        // written.
        const QString name = targetNames.value(c.name.toUpper());
        if (name.isEmpty()) {
            *error = tableText(table) + QStringLiteral("の列「") + c.name +
                     QStringLiteral("」が変換先にありません。");
            return false;
        }
        names << name;
    }
    // Columns to set: the position of a copied column of that name, or a new one at the end. A
    // column this version's file does not have is not set: the template fixes the columns.
    QList<std::pair<int, QVariant>> setAt;
    // Example: source columns A, B, set {c: 0, b: ''} and target columns A, B, C give names A, B,
    // C and positions (2, 0) and (1, ''). A row [x, y] is then written as [x, '', 0], so a set
    // value overrides a copied one.
    for (const SetColumn &s : set) {
        const QString name = targetNames.value(s.column.toUpper());
        if (name.isEmpty()) {
            continue;
        }
        int at = names.indexOf(name);
        if (at < 0) {
            at = int(names.size());
            names << name;
        }
        setAt.append({at, s.value});
    }
    QStringList quoted, marks;
    for (const QString &n : names) {
        quoted << db::quoteIdentifier(n);
        marks << QStringLiteral("?");
    }
    db::Statement insert = target.prepare(QStringLiteral("INSERT INTO ") + db::quoteIdentifier(table) +
                                          QStringLiteral(" (") + quoted.join(u',') + QStringLiteral(") VALUES (") +
                                          marks.join(u',') + QStringLiteral(")"));
    if (!insert.isValid()) {
        *error = db::failureText(tableText(table) + QStringLiteral("の書き込み"), insert.errorText(), 0);
        return false;
    }
    bool written = true;
    QVariantList values;
    const bool read = source.rows(table, [&](const QVariantList &row) {
        // Values past the source column count are cut off and missing ones are padded with null;
        // then the set values overwrite their positions.
        values = row.mid(0, sourceColumns.size());
        while (values.size() < names.size()) {
            values.append(QVariant());
        }
        for (const auto &[at, value] : setAt) {
            values[at] = value;
        }
        // Reset before each bind so the one statement serves every row.
        insert.reset();
        insert.bindAll(values);
        if (!insert.exec()) {
            *error = db::failureText(tableText(table) + QStringLiteral("の書き込み"), target);
            written = false;
        }
        // Returns false once an insert fails. written is tested first below, so the insert's error
        // text is not replaced by the reader's.
        return written;
    });
    if (!written) {
        return false;
    }
    if (!read) {
        *error = source.error();
        return false;
    }
    return true;
}

namespace {

// Fills a copy of `from` in one transaction and puts it in place of `target` only when every step
// succeeded; on any failure the copy goes and the target stays as it was.
bool convertIntoCopy(const QString &from, const QString &target, const QString &replaceFailure, QString *error,
                     const std::function<bool(db::Connection &)> &fill)
{
    // Derived from the target, so the copy is built beside the file it will replace.
    const QString scratch = common::scratchPathFor(target);
    QString reason;
    if (!db::copyDatabase(from, scratch, &reason)) {
        *error = from + QStringLiteral(" を複写できません。") + reason;
        return false;
    }
    bool done = false;
    {
        // The connection lives only in this block and is closed before replaceDatabase runs, so
        // the scratch file is no longer open when it is moved.
        db::Connection cn;
        if (!cn.open(scratch)) {
            *error = db::failureText(scratch + QStringLiteral(" を開くこと"), cn);
        } else {
            db::Transaction transaction(cn);
            // fill runs only inside an active transaction, and a failed commit also counts as
            // failure.
            done = transaction.isActive();
            if (!done) {
                *error = db::failureText(QStringLiteral("変換結果の保存"), cn);
            }
            done = done && fill(cn);
            if (done && !transaction.commit()) {
                *error = db::failureText(QStringLiteral("変換結果の保存"), cn);
                done = false;
            }
        }
        cn.close();
    }
    if (done && !db::replaceDatabase(scratch, target, &reason)) {
        *error = target + replaceFailure + reason;
        done = false;
    }
    // On any failure the scratch copy is removed; the target was not replaced.
    if (!done) {
        (void)db::removeDatabase(scratch);
    }
    return done;
}

} // namespace

bool convertVer2Project(Ver2Source &source, const QString &templatePath, const QString &target,
                        QString *error)
{
    // The template is the copy's origin, so tables outside the copied range keep the template's
    // contents.
    return convertIntoCopy(templatePath, target, QStringLiteral(" を作成できません。"), error,
                           [&](db::Connection &cn) {
                               const QStringList tables = Ver3ConvTables();
                               for (int i = 0; i < kConvCopiedTables; ++i) {
                                   // An update shows only at the indexes ver3ConvPercentAt picks.
                                   if (const int percent = ver3ConvPercentAt(i); percent >= 0) {
                                       showProgress(tables[i], percent);
                                   }
                                   if (!copyVer2Table(source, cn, tables[i], ver3SetColumns(tables[i]), error)) {
                                       return false;
                                   }
                               }
                               return true;
                           });
}

bool convertVer2Master(Ver2Source &source, const QString &target, int kind, QString *error)
{
    const QStringList tables = Ver3MstConvTables(kind);
    if (tables.isEmpty()) {
        *error = QStringLiteral("変換できないマスターです。");
        return false;
    }
    // from and target are the same file: the copy starts as the current master, and each listed
    // table is emptied before its refill, so existing rows are replaced rather than merged.
    return convertIntoCopy(target, target, QStringLiteral(" を置き換えられません。"), error, [&](db::Connection &cn) {
        int percent = 0;
        for (int i = 0; i < tables.size(); ++i) {
            const QString &table = tables[i];
            const db::Lookup<bool> there = cn.hasTable(table);
            // A lookup failure or a missing table fails the conversion; the table is not created.
            if (there.failed()) {
                *error = db::failureText(QStringLiteral("変換先の") + tableText(table) + QStringLiteral("の読み込み"), cn);
                return false;
            }
            if (!there.value()) {
                *error = QStringLiteral("変換先に") + tableText(table) + QStringLiteral("がありません。");
                return false;
            }
            if (!cn.exec(QStringLiteral("DELETE FROM ") + db::quoteIdentifier(table))) {
                *error = db::failureText(tableText(table) + QStringLiteral("の削除"), cn);
                return false;
            }
            // The percentage is shown before the table is copied, so 100 appears while the last
            // table is still being copied.
            percent = ver3MstPercentAt(kind, i, percent);
            showProgress(table, percent);
            // Only kind 6 masters receive added columns; other kinds copy the source columns
            // alone.
            if (!copyVer2Table(source, cn, table, kind == 6 ? ver3MstSetColumns(table) : QList<SetColumn>(),
                               error)) {
                return false;
            }
        }
        return true;
    });
}

int Ver3Conv(const QString &source, const QString &target)
{
    // Shows 5 before the source file is opened.
    showProgress(QStringLiteral("ＤＢ複写中"), 5);
    JetFile file;
    QString error;
    // When open fails, error stays empty, and the message falls back to the Jet file's own error
    // text. The result is 1 for failure and 0 for success.
    const bool done = file.open(source) &&
                      convertVer2Project(file, common::mstFile(QStringLiteral("鉄骨空ＤＢ.SD3")), target, &error);
    if (!done) {
        common::showMessage(failedText(error.isEmpty() ? file.error() : error), common::Dialogs::Icon::Critical);
        return 1;
    }
    return 0;
}

int Ver3MstConv(const QString &source, const QString &target, int kind)
{
    showProgress(QStringLiteral("ＤＢ複写中"), 5);
    JetFile file;
    QString error;
    // Same flow as Ver3Conv, with the table list chosen by kind and the target replaced in place.
    const bool done = file.open(source) && convertVer2Master(file, target, kind, &error);
    if (!done) {
        common::showMessage(failedText(error.isEmpty() ? file.error() : error), common::Dialogs::Icon::Critical);
        return 1;
    }
    return 0;
}

} // namespace qmz3::exchange
