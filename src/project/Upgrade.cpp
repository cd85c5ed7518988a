#include "project/Upgrade.h"

#include "common/Log.h"

#include <QDir>
#include <QFileInfo>

namespace qmz3::project {

namespace {

// The upgrade goes on past a step that fails: what it could not add is missing later, and a
// missing column is then an error where it is read (never a value read as its own name).
void upgradeFailed(const db::Connection &c, const QString &table)
{
    qCWarning(lcDb) << "upgrading" << table << "in" << c.path() << "failed:" << c.lastError();
}

// Adds a column unless the table lacks or already has it; true when it was added. A failure is
// logged and the upgrade goes on.
bool addColumn(db::Connection &c, const QString &table, const QString &column, const QString &definition)
{
    if (!c.hasTable(table) || c.hasColumn(table, column)) {
        return false;
    }
    if (!c.exec(QStringLiteral("ALTER TABLE ") + db::quoteIdentifier(table) + QStringLiteral(" ADD COLUMN ") +
                db::quoteIdentifier(column) + u' ' + definition)) {
        upgradeFailed(c, table);
        return false;
    }
    return true;
}

void fillNulls(db::Connection &c, const QString &table, const QString &column, const QVariant &value)
{
    if (!c.hasColumn(table, column)) {
        return;
    }
    if (!c.exec(QStringLiteral("UPDATE ") + db::quoteIdentifier(table) + QStringLiteral(" SET ") +
                    db::quoteIdentifier(column) + QStringLiteral(" = ?1 WHERE ") + db::quoteIdentifier(column) +
                    QStringLiteral(" IS NULL"),
                {value})) {
        upgradeFailed(c, table);
    }
}

void insertIfMissing(db::Connection &c, const QString &table, const QString &keyColumn,
                     const QStringList &columns, const QVariantList &values)
{
    if (!c.hasTable(table)) {
        return;
    }
    bool ok = false;
    const QVariant found =
        c.scalar(QStringLiteral("SELECT 1 FROM ") + db::quoteIdentifier(table) + QStringLiteral(" WHERE ") +
                     db::quoteIdentifier(keyColumn) + QStringLiteral(" = ?1"),
                 {values.value(columns.indexOf(keyColumn))}, &ok);
    if (!ok) {
        upgradeFailed(c, table); // not known to be missing: a second row would be worse
        return;
    }
    if (found.isValid()) {
        return;
    }
    QStringList quoted;
    QStringList marks;
    for (const QString &col : columns) {
        quoted << db::quoteIdentifier(col);
        marks << QStringLiteral("?");
    }
    if (!c.exec(QStringLiteral("INSERT INTO ") + db::quoteIdentifier(table) + u'(' + quoted.join(u',') +
                    QStringLiteral(") VALUES (") + marks.join(u',') + u')',
                values)) {
        upgradeFailed(c, table);
    }
}

void addBoltRequirementOption(db::Connection &c)
{
    addColumn(c, QStringLiteral("画面オプション"), QStringLiteral("ボルト所要数量"),
              QStringLiteral("INTEGER DEFAULT 0"));
    fillNulls(c, QStringLiteral("画面オプション"), QStringLiteral("ボルト所要数量"), 0);
}

void addStandardGradePriority(db::Connection &c, const QString &table)
{
    // Rows already there stay without a value; only rows added later take the default. (SQLite
    // would show the default in the old rows too, so they are set back to Null.)
    if (addColumn(c, table, QStringLiteral("標準材質優先"), QStringLiteral("INTEGER DEFAULT 0"))) {
        if (!c.exec(QStringLiteral("UPDATE ") + db::quoteIdentifier(table) + QStringLiteral(" SET ") +
                    db::quoteIdentifier(QStringLiteral("標準材質優先")) + QStringLiteral(" = NULL"))) {
            upgradeFailed(c, table);
        }
    }
}

} // namespace

void UpgradeNewProjectFile(db::Connection &c)
{
    addBoltRequirementOption(c);
    addStandardGradePriority(c, QStringLiteral("物件材種マスター"));
}

void UpgradeBukkenFile(db::Connection &c)
{
    if (!c.isOpen()) {
        return;
    }
    const QString bt = QStringLiteral("分解ＢＴ");
    addColumn(c, bt, QStringLiteral("材質名称１"), QStringLiteral("TEXT COLLATE NOCASE"));
    addColumn(c, bt, QStringLiteral("材質名称２"), QStringLiteral("TEXT COLLATE NOCASE"));
    fillNulls(c, bt, QStringLiteral("材質名称１"), QStringLiteral(" "));
    fillNulls(c, bt, QStringLiteral("材質名称２"), QStringLiteral(" "));
    // Material grades Q to W came later than A to P; a project gets each missing letter once.
    for (const char16_t letter : u"QRSTUVW") {
        if (letter == 0) {
            break;
        }
        insertIfMissing(
            c, QStringLiteral("物件概要２材質"), QStringLiteral("材質コード"),
            {QStringLiteral("材質コード"), QStringLiteral("材質名称"), QStringLiteral("使用区分")},
            {QString(QChar(letter)), QString(8, u' '), 0});
    }
    UpgradeNewProjectFile(c);
}

void UpgradeMasterFiles(const QString &mstFolder)
{
    const QDir dir(mstFolder);
    struct ErrorRow
    {
        const char16_t *no;
        const char16_t *message;
        const char16_t *item;
    };
    static const ErrorRow rows[] = {
        {u"K10010", u"[計算]-[計算条件設定]-[溶接形鋼]①の鋼板１材質エラー", u"溶接形鋼①鋼板１材質"},
        {u"K10020", u"[計算]-[計算条件設定]-[溶接形鋼]①の鋼板２材質エラー", u"溶接形鋼①鋼板２材質"},
        {u"K10030", u"[計算]-[計算条件設定]-[溶接形鋼]②の鋼板１材質エラー", u"溶接形鋼②鋼板１材質"},
        {u"K10040", u"[計算]-[計算条件設定]-[溶接形鋼]②の鋼板２材質エラー", u"溶接形鋼②鋼板２材質"},
    };
    {
        db::Connection c;
        if (c.open(dir.filePath(QStringLiteral("鉄骨エラーファイル.SD3")))) {
            for (const ErrorRow &r : rows) {
                insertIfMissing(
                    c, QStringLiteral("エラーＦ"), QStringLiteral("エラーNO"),
                    {QStringLiteral("エラーNO"), QStringLiteral("レベル"), QStringLiteral("カラム"),
                     QStringLiteral("メッセージ"), QStringLiteral("対処"), QStringLiteral("項目名")},
                    {QString::fromUtf16(r.no), QStringLiteral("E"), QVariant(), QString::fromUtf16(r.message),
                     QStringLiteral("[概要２]-[部位名称設定]でﾁｪｯｸ済みの材質を選択する"),
                     QString::fromUtf16(r.item)});
            }
        }
    }
    {
        db::Connection c;
        if (c.open(dir.filePath(QStringLiteral("鉄骨計算マスター.SD3")))) {
            addBoltRequirementOption(c);
        }
    }
    {
        db::Connection c;
        if (c.open(dir.filePath(QStringLiteral("鉄骨部材マスター.SD3")))) {
            addStandardGradePriority(c, QStringLiteral("材種マスター"));
        }
    }
}

} // namespace qmz3::project
