#include "overview/Gaiyou1.h"

#include "common/ByteText.h"
#include "common/Currency.h"
#include "common/Dialogs.h"
#include "common/NumberText.h"
#include "common/NumericText.h"
#include "db/Connection.h"
#include "overview/SetsuKaiKijun.h"
#include "project/ProjectDb.h"

#include <QFileInfo>

#include <cmath>

namespace qmz3::overview {

namespace {

QStringList masterList(const QString &file, const QString &sql, QString *error)
{
    QStringList list{QString(10, u' ')};
    const QString what = QFileInfo(file).fileName() + QStringLiteral("を読み込めませんでした。");
    db::Connection cn;
    if (!cn.open(file, db::Connection::Mode::ReadOnly)) {
        if (error) {
            *error = db::failureText(what, cn);
        }
        return list;
    }
    db::Statement st = cn.prepare(sql);
    if (!st.forEachRow([&] { list << st.value(1).toString(); }) && error) {
        *error = db::failureText(what, cn);
    }
    return list;
}

const char16_t *const areaFormats[3] = {u"####0.00", u"#####0.00", u"######0.00"};
const char *const areaNames[3] = {"K_MENSEKI", "Y_MENSEKI", "N_YOUSEKI"};

struct AreaRule
{
    common::Currency limit;
    const char16_t *atLeastOne;
    const char16_t *notNumber;
    const char16_t *tooLarge;
};

const AreaRule areaRules[3] = {
    {common::Currency::fromRaw(999999900), u"建築面積は１以上を入力してください",
     u"建築面積を正しく入力してください", u"建築面積は９９９９９．９９以下を入力してください"},
    {common::Currency::fromRaw(9999999900), u"延床面積は１以上を入力してください",
     u"延床面積を正しく入力してください", u"延床面積は９９９９９９．９９以下を入力してください"},
    {common::Currency::fromRaw(99999999900), u"延容積は１以上を入力してください",
     u"延容積を正しく入力してください", u"延容積は９９９９９９９．９９以下を入力してください"},
};

struct CountRule
{
    int limit;
    const char16_t *message;
};
const CountRule countRules[3] = {
    {9, u"地下階は９以下を入力してください"},
    {80, u"一般階は８０以下を入力してください"},
    {5, u"ＰＨ階は５以下を入力してください"},
};

double numberOf(const QString &text)
{
    return common::numberOrZero(text);
}

QString showText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

QStringList gaiyou1UseList(const QString &masterFile, QString *error)
{
    return masterList(
        masterFile,
        QStringLiteral("SELECT \"用途ｺｰﾄﾞ\", \"用途名称\" FROM \"用途ﾏｽﾀｰ\" ORDER BY \"用途ｺｰﾄﾞ\""), error);
}

QStringList gaiyou1StructureList(const QString &masterFile, QString *error)
{
    return masterList(
        masterFile,
        QStringLiteral("SELECT \"構造ｺｰﾄﾞ\", \"構造名称\" FROM \"構造ﾏｽﾀｰ\" ORDER BY \"構造ｺｰﾄﾞ\""), error);
}

QString gaiyou1FormatArea(int area, const QString &text)
{
    if (!common::isNumericText(text)) {
        return text;
    }
    return common::FormatNum(numberOf(text), QString::fromUtf16(areaFormats[area]));
}

QString gaiyou1FormatCount(const QString &text)
{
    if (!common::isNumericText(text)) {
        return text;
    }
    return common::FormatNum(numberOf(text), QStringLiteral("#0"));
}

int gaiyou1Count(const QString &text)
{
    if (!common::isNumericText(text)) {
        return 0;
    }
    const double v = numberOf(text);
    return v < 0 ? 0 : int(std::floor(v));
}

Gaiyou1Form gaiyou1Load(project::ProjectDb &project, const QStringList &useList,
                        const QStringList &structureList, bool newFile, const QString &workFile,
                        QString *error)
{
    Gaiyou1Form f;
    db::Statement st = project.connection().prepare(QStringLiteral(
        "SELECT \"工事NO年\", \"工事NO月\", \"工事NO日\", \"工事NO棟\", \"工事名称\", \"用途コード\", "
        "\"構造コード\", "
        "\"階構成地下\", \"階構成一般\", \"階構成ペント\", \"建築面積\", \"延床面積\", \"延容積\" "
        "FROM \"物件概要１\" ORDER BY \"キー\""));
    bool found = false;
    switch (st.fetch()) {
    case db::Fetch::Failed:
        if (error) {
            *error =
                db::failureText(QStringLiteral("物件概要１を読み込めませんでした。"), project.connection());
        }
        return f;
    case db::Fetch::End:
        break;
    case db::Fetch::Row:
        found = true;
        break;
    }
    if (found) {
        f.kojiNoYear = showText(st.value(0));
        f.kojiNoMonth = showText(st.value(1));
        f.kojiNoDay = showText(st.value(2));
        f.kojiNoMune = showText(st.value(3));
        f.kojiMeisho = showText(st.value(4));
        auto position = [](const QVariant &v, const QStringList &list) {
            if (v.isNull() || v.toString().trimmed().isEmpty() || !common::isNumericText(v.toString())) {
                return -1;
            }
            const int p = int(numberOf(v.toString()));
            // A stored position beyond the end of the list has no entry to show.
            return p >= 0 && p <= 99 && p < list.size() ? p : -1;
        };
        f.youto = position(st.value(5), useList);
        f.kozo = position(st.value(6), structureList);
        for (int i = 0; i < 3; ++i) {
            f.floorCounts[i] = common::NumOrZero(st.value(7 + i));
            f.loadedCounts[i] = gaiyou1Count(f.floorCounts[i]);
            // A zero area is the blank template value of a project whose overview was never
            // closed (every stored area is at least 1): shown blank, so that the close offers to
            // set it to 1.
            const QVariant area = st.value(10 + i);
            if (!area.isNull() && !common::Currency::fromVariant(area).isZero()) {
                f.areas[i] = common::FormatNum(common::Currency::fromVariant(area),
                                               QString::fromUtf16(areaFormats[i]));
            }
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            f.floorCounts[i] = QStringLiteral("0");
        }
    }
    f.youtoText = f.youto >= 0 ? useList.value(f.youto) : QString();
    f.kozoText = f.kozo >= 0 ? structureList.value(f.kozo) : QString();
    if (newFile) {
        const QString name = QFileInfo(workFile).fileName();
        f.kojiMeisho = common::CutByteWidth(KoujiNameBytes, name.left(name.size() - 4));
    }
    return f;
}

CloseResult gaiyou1Close(Gaiyou1Form &form, project::ProjectDb &project, bool newFile,
                         common::Dialogs &dialogs)
{
    const QString title = QStringLiteral("入力エラー");
    auto refuse = [&](const QString &message, const QString &field) {
        dialogs.message(message, title, common::Dialogs::Icon::Critical, common::Dialogs::Buttons::Ok,
                        common::Dialogs::Answer::Ok);
        return CloseResult{false, field};
    };

    std::array<int, 3> counts{};
    for (int i = 0; i < 3; ++i) {
        const QString t = form.floorCounts[i].trimmed();
        if (common::isNumericText(t) && numberOf(t) >= 0) {
            if (numberOf(t) > countRules[i].limit) {
                return refuse(QString::fromUtf16(countRules[i].message), QStringLiteral("Text1(%1)").arg(i));
            }
            counts[i] = int(std::floor(numberOf(t)));
        }
    }

    bool anyBlank = false;
    for (const QString &a : form.areas) {
        anyBlank = anyBlank || a.trimmed().isEmpty();
    }
    if (anyBlank) {
        const auto answer =
            dialogs.message(QStringLiteral("建築面積から延容積に入力されていない項目があります\n入力されてい"
                                           "ない項目には 1をｾｯﾄしますがよろしいですか？"),
                            QString(), common::Dialogs::Icon::Question, common::Dialogs::Buttons::YesNo,
                            common::Dialogs::Answer::Yes);
        if (answer != common::Dialogs::Answer::Yes) {
            return {false, {}};
        }
        for (QString &a : form.areas) {
            if (a.trimmed().isEmpty()) {
                a = QStringLiteral("1.00");
            }
        }
    }

    std::array<common::Currency, 3> areas{};
    for (int i = 0; i < 3; ++i) {
        const QString &t = form.areas[i];
        const QString field = QString::fromLatin1(areaNames[i]);
        if (!common::isNumericText(t)) {
            return refuse(
                QString::fromUtf16(t.trimmed().isEmpty() ? areaRules[i].atLeastOne : areaRules[i].notNumber),
                field);
        }
        const common::Currency v = common::Currency::fromDouble(numberOf(t));
        if (v < common::Currency::fromInt(1)) {
            return refuse(QString::fromUtf16(areaRules[i].atLeastOne), field);
        }
        if (v > areaRules[i].limit) {
            return refuse(QString::fromUtf16(areaRules[i].tooLarge), field);
        }
        areas[i] = v;
    }

    auto space = [](const QString &t) { return common::NullToSpace(t); };
    // The row and the floor list regenerated from it are written together or not at all.
    db::Transaction tx(project.connection());
    bool ok = project.connection().exec(
        QStringLiteral(
            "UPDATE \"物件概要１\" SET \"工事NO年\" = ?, \"工事NO月\" = ?, \"工事NO日\" = ?, \"工事NO棟\" = "
            "?, "
            "\"工事名称\" = ?, \"用途コード\" = ?, \"用途名称\" = ?, \"構造コード\" = ?, \"構造名称\" = ?, "
            "\"階構成地下\" = ?, \"階構成一般\" = ?, \"階構成ペント\" = ?, \"建築面積\" = ?, \"延床面積\" = "
            "?, "
            "\"延容積\" = ? WHERE \"キー\" = 1"),
        {space(form.kojiNoYear), space(form.kojiNoMonth), space(form.kojiNoDay), space(form.kojiNoMune),
         space(common::CutByteWidth(KoujiNameBytes, form.kojiMeisho)), form.youto, space(form.youtoText),
         form.kozo, space(form.kozoText), counts[0], counts[1], counts[2], areas[0].toVariant(),
         areas[1].toVariant(), areas[2].toVariant()});
    if (ok && newFile) {
        bool changed = false;
        for (int i = 0; i < 3; ++i) {
            changed = changed || gaiyou1Count(form.floorCounts[i]) != form.loadedCounts[i];
        }
        if (changed) {
            ok = RebuildSetsuKaiKijun(project, gaiyou1Count(form.floorCounts[0]),
                                      gaiyou1Count(form.floorCounts[1]), gaiyou1Count(form.floorCounts[2]));
        }
    }
    if (!ok || !tx.commit()) {
        const QString error =
            db::failureText(QStringLiteral("物件概要１を保存できませんでした。"), project.connection());
        tx.rollback();
        dialogs.runtimeError(QStringLiteral("Frm_G1"), 0, error);
        return {false, {}};
    }
    return {true, {}};
}

const QStringList &gaiyou1Ring()
{
    static const QStringList ring{
        QStringLiteral("K_NO_Y"),    QStringLiteral("K_NO_M"),    QStringLiteral("K_NO_D"),
        QStringLiteral("K_NO_MUNE"), QStringLiteral("KMEI"),      QStringLiteral("YOUTO"),
        QStringLiteral("KOZO"),      QStringLiteral("Text1(0)"),  QStringLiteral("Text1(1)"),
        QStringLiteral("Text1(2)"),  QStringLiteral("K_MENSEKI"), QStringLiteral("Y_MENSEKI"),
        QStringLiteral("N_YOUSEKI"),
    };
    return ring;
}

} // namespace qmz3::overview
