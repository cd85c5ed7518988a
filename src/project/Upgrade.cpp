#include "project/Upgrade.h"

#include "common/Log.h"

#include <QDir>
#include <QFileInfo>

namespace qmz3::project {

namespace {

// A step that fails stops the upgrade, and the caller refuses the file with the connection's
// reason: a look-up that failed cannot tell whether a column or row is there, and a project opened
// without what could not be added would read it as missing later.
bool upgradeFailed(const db::Connection &c, const QString &table)
{
    qCWarning(lcDb) << "upgrading" << table << "in" << c.path() << "failed:" << c.lastError();
    return false;
}

// Adds a column unless the table lacks or already has it; the value tells whether it was added.
db::Lookup<bool> addColumn(db::Connection &c, const QString &table, const QString &column,
                           const QString &definition)
{
    const db::Lookup<bool> there = c.hasTable(table);
    if (there.failed()) {
        return db::Lookup<bool>::failure();
    }
    if (!there.value()) {
        return db::Lookup<bool>::of(false);
    }
    const db::Lookup<bool> has = c.hasColumn(table, column);
    if (has.failed()) {
        return db::Lookup<bool>::failure();
    }
    if (has.value()) {
        return db::Lookup<bool>::of(false);
    }
    if (!c.exec(QStringLiteral("ALTER TABLE ") + db::quoteIdentifier(table) + QStringLiteral(" ADD COLUMN ") +
                db::quoteIdentifier(column) + u' ' + definition)) {
        return db::Lookup<bool>::failure();
    }
    return db::Lookup<bool>::of(true);
}

[[nodiscard]] bool addColumnTo(db::Connection &c, const QString &table, const QString &column,
                               const QString &definition)
{
    return !addColumn(c, table, column, definition).failed() || upgradeFailed(c, table);
}

[[nodiscard]] bool fillNulls(db::Connection &c, const QString &table, const QString &column, const QVariant &value)
{
    const db::Lookup<bool> has = c.hasColumn(table, column);
    if (has.failed()) {
        return upgradeFailed(c, table);
    }
    if (has.value() &&
        !c.exec(QStringLiteral("UPDATE ") + db::quoteIdentifier(table) + QStringLiteral(" SET ") +
                    db::quoteIdentifier(column) + QStringLiteral(" = ?1 WHERE ") + db::quoteIdentifier(column) +
                    QStringLiteral(" IS NULL"),
                {value})) {
        return upgradeFailed(c, table);
    }
    return true;
}

[[nodiscard]] bool insertIfMissing(db::Connection &c, const QString &table, const QString &keyColumn,
                                   const QStringList &columns, const QVariantList &values)
{
    const db::Lookup<bool> there = c.hasTable(table);
    if (there.failed()) {
        return upgradeFailed(c, table);
    }
    if (!there.value()) {
        return true;
    }
    const db::Lookup<QVariant> found =
        c.scalar(QStringLiteral("SELECT 1 FROM ") + db::quoteIdentifier(table) + QStringLiteral(" WHERE ") +
                     db::quoteIdentifier(keyColumn) + QStringLiteral(" = ?1"),
                 {values.value(columns.indexOf(keyColumn))});
    if (found.failed()) {
        return upgradeFailed(c, table); // not known to be missing: a second row would be worse
    }
    if (found.value().isValid()) {
        return true;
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
        return upgradeFailed(c, table);
    }
    return true;
}

[[nodiscard]] bool addBoltRequirementOption(db::Connection &c)
{
    return addColumnTo(c, QStringLiteral("画面オプション"), QStringLiteral("ボルト所要数量"),
                       QStringLiteral("INTEGER DEFAULT 0")) &&
           fillNulls(c, QStringLiteral("画面オプション"), QStringLiteral("ボルト所要数量"), 0);
}

[[nodiscard]] bool addStandardGradePriority(db::Connection &c, const QString &table)
{
    // Rows already there stay without a value; only rows added later take the default. (SQLite
    // would show the default in the old rows too, so they are set back to Null.)
    const db::Lookup<bool> added =
        addColumn(c, table, QStringLiteral("標準材質優先"), QStringLiteral("INTEGER DEFAULT 0"));
    if (added.failed() ||
        (added.value() &&
         !c.exec(QStringLiteral("UPDATE ") + db::quoteIdentifier(table) + QStringLiteral(" SET ") +
                 db::quoteIdentifier(QStringLiteral("標準材質優先")) + QStringLiteral(" = NULL")))) {
        return upgradeFailed(c, table);
    }
    return true;
}

} // namespace

bool UpgradeNewProjectFile(db::Connection &c)
{
    return addBoltRequirementOption(c) && addStandardGradePriority(c, QStringLiteral("物件材種マスター"));
}

bool UpgradeBukkenFile(db::Connection &c)
{
    if (!c.isOpen()) {
        return false;
    }
    const QString bt = QStringLiteral("分解ＢＴ");
    if (!addColumnTo(c, bt, QStringLiteral("材質名称１"), QStringLiteral("TEXT COLLATE NOCASE")) ||
        !addColumnTo(c, bt, QStringLiteral("材質名称２"), QStringLiteral("TEXT COLLATE NOCASE")) ||
        !fillNulls(c, bt, QStringLiteral("材質名称１"), QStringLiteral(" ")) ||
        !fillNulls(c, bt, QStringLiteral("材質名称２"), QStringLiteral(" "))) {
        return false;
    }
    // Material grades Q to W came later than A to P; a project gets each missing letter once.
    for (const char16_t letter : u"QRSTUVW") {
        if (letter == 0) {
            break;
        }
        if (!insertIfMissing(c, QStringLiteral("物件概要２材質"), QStringLiteral("材質コード"),
                             {QStringLiteral("材質コード"), QStringLiteral("材質名称"), QStringLiteral("使用区分")},
                             {QString(QChar(letter)), QString(8, u' '), 0})) {
            return false;
        }
    }
    return UpgradeNewProjectFile(c);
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
                // A master that cannot be upgraded is logged and read as it stands: a missing
                // catalogue row or column is an error where it is read.
                (void)insertIfMissing(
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
            (void)addBoltRequirementOption(c);
        }
    }
    {
        db::Connection c;
        if (c.open(dir.filePath(QStringLiteral("鉄骨部材マスター.SD3")))) {
            (void)addStandardGradePriority(c, QStringLiteral("材種マスター"));
        }
    }
}

} // namespace qmz3::project
