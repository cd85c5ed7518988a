#include "shell/CalcStatus.h"

#include "db/Recordset.h"
#include "shell/ShellState.h"

namespace qmz3::shell {

bool WriteCalcStatus(db::Connection &project, std::uint8_t status, const QDateTime &at)
{
    db::Recordset rs;
    if (!rs.open(project, QStringLiteral("バージョン"))) {
        return false;
    }
    rs.moveFirst();
    if (rs.failed()) {
        return false; // a row that could not be read is no missing row: a second one is never added
    }
    if (!rs.hasRow()) {
        rs.addNew();
        rs.setValue(QStringLiteral("キー"), 1);
        rs.setValue(QStringLiteral("作成メジャー"), ProgramMajor);
        rs.setValue(QStringLiteral("作成マイナ"), ProgramMinor);
        rs.setValue(QStringLiteral("作成リビジョン"), ProgramRevision);
    }
    rs.setValue(QStringLiteral("運用メジャー"), ProgramMajor);
    rs.setValue(QStringLiteral("運用マイナ"), ProgramMinor);
    rs.setValue(QStringLiteral("運用リビジョン"), ProgramRevision);
    rs.setValue(QStringLiteral("計算終了年"), at.date().year());
    rs.setValue(QStringLiteral("計算終了月"), at.date().month());
    rs.setValue(QStringLiteral("計算終了日"), at.date().day());
    rs.setValue(QStringLiteral("計算終了時"), at.time().hour());
    rs.setValue(QStringLiteral("計算終了分"), at.time().minute());
    rs.setValue(QStringLiteral("チェック計算フラグ"), status);
    const bool ok = rs.update();
    rs.close();
    return ok;
}

std::optional<std::uint8_t> CompletedCalcStatus(db::Connection &project)
{
    const db::Lookup<QVariant> anyRead = project.scalar(QStringLiteral("SELECT 1 FROM \"アンマッチ\" LIMIT 1"));
    if (anyRead.failed()) {
        return std::nullopt;
    }
    const QVariant any = anyRead.value();
    return any.isValid() && !any.isNull() ? CalcFinishedWithMismatches : CalcFinished;
}

QString calcStatusText(const QVariant &status)
{
    if (status.isNull()) {
        return {};
    }
    switch (status.toInt()) {
    case CalcNotRun:
        return QStringLiteral("未計算");
    case CalcFinished:
        return QStringLiteral("計算集計が終了しています。");
    case CalcFinishedWithMismatches:
        return QStringLiteral("単重アンマッチがあります。");
    case CalcInputErrors:
        return QStringLiteral("エラーリストがあります。");
    case CalcCancelled:
        return QStringLiteral("計算時キャンセル。");
    }
    return {};
}

FileInfo ReadFileInfo(db::Connection &project)
{
    FileInfo info;
    // A table that could not be read is told so, with the reason, never called a bad table.
    const auto unread = [&] {
        info.status = QStringLiteral("読み込めませんでした（") + db::reasonOf(project) + u'）';
        return info;
    };
    const db::Lookup<bool> there = project.hasTable(QStringLiteral("バージョン"));
    if (there.failed()) {
        return unread();
    }
    if (!there.value()) {
        info.status = QStringLiteral("バージョンテーブル不正");
        return info;
    }
    db::Recordset rs;
    if (!rs.open(project, QStringLiteral("バージョン"))) {
        return unread();
    }
    rs.moveFirst();
    if (rs.failed()) {
        return unread();
    }
    if (!rs.hasRow()) {
        info.status = QStringLiteral("バージョンテーブル不正");
        return info;
    }
    const auto v = [&rs](const char16_t *field) { return rs.value(QString::fromUtf16(field)).toString(); };
    const auto version = [&rs](const char16_t *major, const char16_t *minor, const char16_t *revision) {
        return rs.value(QString::fromUtf16(major)).toString() + u'.' +
               rs.value(QString::fromUtf16(minor)).toString() + u'.' +
               QStringLiteral("%1").arg(rs.value(QString::fromUtf16(revision)).toInt(), 4, 10,
                                        QLatin1Char('0'));
    };
    info.status = calcStatusText(rs.value(QStringLiteral("チェック計算フラグ")));
    info.endTime = v(u"計算終了年") + u'/' + v(u"計算終了月") + u'/' + v(u"計算終了日") +
                   QStringLiteral("  ") + v(u"計算終了時") + u':' + v(u"計算終了分");
    info.created = version(u"作成メジャー", u"作成マイナ", u"作成リビジョン");
    info.calculated = version(u"運用メジャー", u"運用マイナ", u"運用リビジョン");
    rs.close();
    return info;
}

} // namespace qmz3::shell
