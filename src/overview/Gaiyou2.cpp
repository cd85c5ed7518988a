#include "overview/Gaiyou2.h"

#include "common/Dialogs.h"
#include "db/Connection.h"
#include "overview/CodeTables.h"
#include "overview/Gaiyou1.h"
#include "project/ProjectDb.h"

namespace qmz3::overview {

namespace {

QString letter(int i)
{
    return QString(QChar(u'A' + i - 1));
}

// Position of a default letter in the lists, -1 when it is not A..W.
int letterPosition(const QString &text)
{
    if (text.isEmpty()) {
        return -1;
    }
    const int p = text.at(0).unicode() - 64;
    return p >= 1 && p <= 23 ? p : -1;
}

} // namespace

QStringList gaiyou2DefaultList(const Gaiyou2Form &form)
{
    QStringList list{QString()};
    for (int i = 1; i <= 23; ++i) {
        list << letter(i) + u':' + form.cmbZai[i];
    }
    return list;
}

QStringList gaiyou2ClassList()
{
    return {QString(6, u' '), QStringLiteral("節拾い"), QStringLiteral("階拾い"), QStringLiteral("な　し")};
}

QStringList gaiyou2MaterialSuggestions(const QString &masterFile, QString *error)
{
    return nameSuggestions(masterFile, QStringLiteral("材質"), QStringLiteral("材質名称"), 8, error);
}

QStringList gaiyou2PartSuggestions(const QString &masterFile, QString *error)
{
    return nameSuggestions(masterFile, QStringLiteral("部位"), QStringLiteral("部位名称"), 16, error);
}

Gaiyou2Form gaiyou2Load(project::ProjectDb &project, QString *error)
{
    Gaiyou2Form f;
    db::Connection &cn = project.connection();
    // Every part is read whole or the form is not the data: the close would store the parts not
    // read as not in use, or refuse them as never entered.
    const auto failed = [&] {
        if (error) {
            *error = db::failureText(QStringLiteral("物件概要２を読み込めませんでした。"), cn);
        }
        return f;
    };
    {
        db::Statement st = cn.prepare(
            QStringLiteral("SELECT \"材質コード\", \"材質名称\", \"使用区分\" FROM \"物件概要２材質\""));
        if (!st.forEachRow([&] {
                const int i = letterPosition(st.value(0).toString());
                if (i > 0 && st.value(0).toString().size() == 1) {
                    f.chkZai[i] = st.value(2).toInt() != 0;
                    f.cmbZai[i] = shownName(st.value(1).toString());
                }
            })) {
            return failed();
        }
    }
    {
        db::Statement st = cn.prepare(QStringLiteral(
            "SELECT \"材質基準値鋼材\", \"材質基準値ボルト\" FROM \"計算情報\" ORDER BY \"キー\" LIMIT 1"));
        switch (st.fetch()) {
        case db::Fetch::Failed:
            return failed();
        case db::Fetch::End:
            break;
        case db::Fetch::Row:
            f.defaultSteel = letterPosition(st.value(0).toString());
            f.defaultBolt = letterPosition(st.value(1).toString());
            break;
        }
    }
    {
        db::Statement st = cn.prepare(QStringLiteral(
            "SELECT \"部位コード\", \"部位名称\", \"垂直水平区分\", \"使用区分\" FROM \"物件概要２部位\""));
        if (!st.forEachRow([&] {
                const int i = st.value(0).toInt();
                if (i >= 1 && i <= 16) {
                    f.chkBui[i] = st.value(3).toInt() != 0;
                    f.cmbBuiM[i] = shownName(st.value(1).toString());
                    const int c = st.value(2).toInt();
                    f.cmbBuiS[i] = c >= 1 && c <= 3 ? c : -1;
                }
            })) {
            return failed();
        }
    }
    {
        db::Statement st = cn.prepare(
            QStringLiteral("SELECT \"加工コード\", \"加工名称\", \"使用区分\" FROM \"物件概要２加工\""));
        if (!st.forEachRow([&] {
                const int i = st.value(0).toInt();
                if (i >= 1 && i <= 16) {
                    f.chkKRui[i] = st.value(2).toInt() != 0;
                    f.imKRui[i] = shownName(st.value(1).toString());
                }
            })) {
            return failed();
        }
    }
    return f;
}

CloseResult gaiyou2Close(Gaiyou2Form &form, project::ProjectDb &project, common::Dialogs &dialogs)
{
    auto refuse = [&](const char16_t *message, const QString &field) {
        dialogs.message(QString::fromUtf16(message), QString(), common::Dialogs::Icon::Critical,
                        common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
        return CloseResult{false, field};
    };
    bool anyZai = false;
    for (int i = 1; i <= 23; ++i) {
        anyZai = anyZai || form.chkZai[i];
    }
    if (!anyZai) {
        // The focus goes where the user can answer: the first material's box.
        return refuse(u"材質コードを１つ以上チェックしてください。", QStringLiteral("chkZai(1)"));
    }
    if (form.defaultSteel < 1 || form.defaultSteel > 23) {
        return refuse(u"材質基準値（鋼材）を選択してください。", QStringLiteral("Combo1"));
    }
    form.chkZai[form.defaultSteel] = true;
    if (form.defaultBolt < 1 || form.defaultBolt > 23) {
        return refuse(u"材質基準値（ボルト）を選択してください。", QStringLiteral("Combo2"));
    }
    form.chkZai[form.defaultBolt] = true;
    bool anyBui = false;
    for (int k = 1; k <= 16; ++k) {
        anyBui = anyBui || form.chkBui[k];
    }
    if (!anyBui) {
        return refuse(u"部位コードを１つ以上チェックしてください。", QStringLiteral("chkBui(1)"));
    }
    for (int k = 1; k <= 16; ++k) {
        if (form.chkBui[k] && (form.cmbBuiS[k] < 1 || form.cmbBuiS[k] > 3)) {
            return refuse(u"部位を選択した場合は、節階区分も選択してください。",
                          QStringLiteral("cmbBuiS(%1)").arg(k));
        }
    }

    db::Connection &cn = project.connection();
    db::Transaction tx(cn);
    bool ok = true;
    for (int i = 1; i <= 23 && ok; ++i) {
        ok = cn.exec(
            QStringLiteral(
                "UPDATE \"物件概要２材質\" SET \"使用区分\" = ?, \"材質名称\" = ? WHERE \"材質コード\" = ?"),
            {form.chkZai[i] ? 1 : 0, cutName(form.cmbZai[i], MaterialNameBytes), letter(i)});
    }
    if (ok) {
        ok = cn.exec(
            QStringLiteral(
                "UPDATE \"計算情報\" SET \"材質基準値鋼材\" = ?, \"材質基準値ボルト\" = ? WHERE rowid = "
                "(SELECT rowid FROM \"計算情報\" ORDER BY \"キー\" LIMIT 1)"),
            {letter(form.defaultSteel), letter(form.defaultBolt)});
    }
    for (int i = 1; i <= 16 && ok; ++i) {
        ok = cn.exec(
            QStringLiteral(
                "UPDATE \"物件概要２部位\" SET \"使用区分\" = ?, \"部位名称\" = ?, \"垂直水平区分\" = ? "
                "WHERE \"部位コード\" = ?"),
            {form.chkBui[i] ? 1 : 0, cutName(form.cmbBuiM[i], CodeNameBytes),
             form.cmbBuiS[i] >= 1 && form.cmbBuiS[i] <= 3 ? form.cmbBuiS[i] : 0, i});
    }
    for (int i = 1; i <= 16 && ok; ++i) {
        ok = cn.exec(
            QStringLiteral(
                "UPDATE \"物件概要２加工\" SET \"使用区分\" = ?, \"加工名称\" = ? WHERE \"加工コード\" = ?"),
            {form.chkKRui[i] ? 1 : 0, cutName(form.imKRui[i], CodeNameBytes), i});
    }
    if (!ok || !tx.commit()) {
        dialogs.runtimeError(QStringLiteral("Frm_G2"), 0,
                             db::failureText(QStringLiteral("物件概要２を保存できませんでした。"), cn));
        return {false, {}};
    }
    return {true, {}};
}

const QStringList &gaiyou2Ring()
{
    static const QStringList ring = [] {
        QStringList r;
        for (int i = 1; i <= 23; ++i) {
            r << QStringLiteral("cmbZai(%1)").arg(i);
        }
        r << QStringLiteral("Combo1") << QStringLiteral("Combo2");
        for (int k = 1; k <= 16; ++k) {
            r << QStringLiteral("cmbBuiM(%1)").arg(k) << QStringLiteral("cmbBuiS(%1)").arg(k);
        }
        for (int k = 1; k <= 16; ++k) {
            r << QStringLiteral("imKRui(%1)").arg(k);
        }
        return r;
    }();
    return ring;
}

} // namespace qmz3::overview
