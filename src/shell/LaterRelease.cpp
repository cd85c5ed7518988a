#include "shell/LaterRelease.h"

#include "common/Paths.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "shell/ShellState.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace qmz3::shell {

namespace {

using Version = std::array<int, 3>;

// The latest version in the バージョン row: the one that made the file or the last that ran on it.
// None when the rows could not be read: an unread version is no older one.
std::optional<Version> latestVersion(db::Connection &c)
{
    Version latest{0, 0, 0};
    db::Statement st = c.prepare(QStringLiteral(
        "SELECT \"作成メジャー\", \"作成マイナ\", \"作成リビジョン\", \"運用メジャー\", \"運用マイナ\", "
        "\"運用リビジョン\" FROM \"バージョン\""));
    if (!st.forEachRow([&] {
            const Version made{st.value(0).toInt(), st.value(1).toInt(), st.value(2).toInt()};
            const Version used{st.value(3).toInt(), st.value(4).toInt(), st.value(5).toInt()};
            latest = std::max({latest, made, used});
        })) {
        return std::nullopt;
    }
    return latest;
}

// None when the columns could not be read.
std::optional<QSet<QString>> columnNames(const db::Connection &c, const QString &table)
{
    const db::Lookup<QList<db::ColumnInfo>> columns = c.columns(table);
    if (columns.failed()) {
        return std::nullopt;
    }
    QSet<QString> names;
    for (const db::ColumnInfo &col : columns.value()) {
        names.insert(col.name.toLower());
    }
    return names;
}

void setWhy(QString *why, const QString &text)
{
    if (why) {
        *why = text;
    }
}

// None when the project's columns or the template's could not be read (why then says which and
// why): columns not read are no known ones.
std::optional<bool> hasUnknownSheetColumns(const db::Connection &project, QString *why)
{
    const QString templName = QStringLiteral("鉄骨空ＤＢ.SD3");
    const auto templUnread = [&](const db::Connection &templ) {
        setWhy(why, db::failureText(templName + QStringLiteral(" を読み込めませんでした。"), templ));
        return std::nullopt;
    };
    // A template that could not be opened (held by another program, missing) leaves the project's
    // columns unchecked: a check not made is no proof of an earlier file.
    db::Connection templ;
    if (!templ.open(common::mstFile(templName), db::Connection::Mode::ReadOnly)) {
        return templUnread(templ);
    }
    for (const char16_t *table :
         {u"拾い（Ｃ１）", u"拾い（Ｃ９）", u"登録リスト（Ｄ１）", u"登録リスト（Ｄ９）"}) {
        const QString name = QString::fromUtf16(table);
        const std::optional<QSet<QString>> known = columnNames(templ, name);
        if (!known) {
            return templUnread(templ); // nothing known to compare with is no proof of an earlier file
        }
        if (known->isEmpty()) {
            continue; // the template's own trouble, reported elsewhere
        }
        const std::optional<QSet<QString>> stored = columnNames(project, name);
        if (!stored) {
            setWhy(why, db::reasonOf(project));
            return std::nullopt;
        }
        if (!known->contains(*stored)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<bool> isFromLaterRelease(const QString &projectFile, QString *why)
{
    db::Connection c;
    if (!c.open(projectFile, db::Connection::Mode::ReadOnly)) {
        setWhy(why, db::reasonOf(c));
        return std::nullopt;
    }
    const Version program{ProgramMajor, ProgramMinor, ProgramRevision};
    const std::optional<Version> latest = latestVersion(c);
    if (!latest) {
        setWhy(why, db::reasonOf(c));
        return std::nullopt;
    }
    if (*latest > program) {
        return true;
    }
    return hasUnknownSheetColumns(c, why);
}

QString laterReleaseMessage()
{
    return QStringLiteral("この物件ファイルは新しいバージョンのQMZ/STで作成されています。\n"
                          "読み取り専用で開きます。変更は保存できません。");
}

QString laterReleaseSaveMessage()
{
    return QStringLiteral("新しいバージョンで作成された物件ファイルのため保存できません。");
}

} // namespace qmz3::shell
