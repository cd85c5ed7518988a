#include "sheets/SheetLists.h"

#include "common/Log.h"
#include "project/ProjectDb.h"

namespace qmz3::sheets {

namespace {

QString rightAligned(const QString &text, int width)
{
    return text.rightJustified(width, u' ');
}

bool used(db::Recordset &rs)
{
    return rs.value(QStringLiteral("使用区分")).toInt() == 1;
}

// Walks a shared recordset from its first row in its current order; false when a read ended it
// early (the lists then offer what was read, and the log says why the rest is missing).
template <typename F> [[nodiscard]] bool walk(db::Recordset &rs, F &&f)
{
    if (!rs.walkFromFirst(f)) {
        qCWarning(lcDb) << "reading" << rs.table() << "stopped early:" << rs.lastError();
        return false;
    }
    return true;
}

} // namespace

QStringList LoadJointNames(project::ProjectDb &project, bool *ok)
{
    QStringList names{QString()};
    db::Recordset &rs = project.rs(project::Slot::Tsugite);
    bool read = rs.setIndex(QStringLiteral("PrimaryKey"));
    for (int code = 1; code <= 3; ++code) {
        if (read && rs.seek({code})) {
            names << rs.text(QStringLiteral("継手名称"));
        } else {
            // A name that cannot be read stays blank, as for codes without a name.
            read = read && !rs.failed();
            names << QString(8, u' ');
        }
    }
    if (!read) {
        qCWarning(lcDb) << "cannot read the joint names:" << rs.lastError();
    }
    if (ok) {
        *ok = read;
    }
    return names;
}

bool Hiroi_ListSet(project::ProjectDb &project, project::SheetKind kind, SheetLists &l)
{
    const bool takeOff = kind == project::SheetKind::TakeOff;
    auto &items = l.columnItems;
    // Every list is built, whatever failed before it, so that the window shows what could be read.
    bool shared = true;
    bool takeOffOnly = true;

    // 1. Parts.
    if (takeOff) {
        db::Recordset &rs = project.rs(project::Slot::Bui);
        l.gBuiCode = QStringList{QString(2, u' ')};
        l.gBuiName = QStringList{QString(16, u' ')};
        l.cmbBui = QStringList{QString()};
        const db::Lookup<qint64> rows = rs.recordCount();
        takeOffOnly = !rows.failed();
        const qint64 count = rows.failed() ? 0 : rows.value();
        if (count > 0) {
            // Sized to the row count; parts not in use leave empty entries at the end.
            l.gBuiCode = QStringList();
            l.gBuiName = QStringList();
            for (qint64 i = 0; i <= count; ++i) {
                l.gBuiCode << QString();
                l.gBuiName << QString();
            }
            int j = 0;
            takeOffOnly = walk(rs, [&](db::Recordset &r) {
                if (used(r)) {
                    ++j;
                    l.gBuiCode[j] = rightAligned(r.text(QStringLiteral("部位コード")), 2);
                    l.gBuiName[j] = r.text(QStringLiteral("部位名称"));
                    l.cmbBui << l.gBuiName[j];
                }
            });
        }
    }

    // 2. Painting flag of the header.
    l.cmbTosou = QStringList{QString(4, u' '), QStringLiteral("あり")};

    // 3. Nodes: the distinct non-blank 節 in order.
    if (takeOff) {
        l.gSetsuList = QStringList{QString(2, u' ')};
        l.cmbSetsu = QStringList{QString()};
        db::Statement st = project.connection().prepare(
            QStringLiteral("SELECT \"節\" FROM \"節階基準\" WHERE trim(\"節\") <> '' ORDER BY \"節\""));
        QString previous;
        bool first = true;
        if (!st.forEachRow([&] {
                const QString s = st.text(0);
                if (first || s != previous) {
                    l.gSetsuList << s;
                    l.cmbSetsu << s;
                }
                previous = s;
                first = false;
            })) {
            // What was read is shown; the rest is missing, and the log says why.
            qCWarning(lcDb) << "reading the nodes stopped early:" << st.errorText();
            takeOffOnly = false;
        }
    }

    // 4. Floors, every row of 節階基準 in its current order.
    if (takeOff) {
        l.gKaiList = QStringList{QString(2, u' ')};
        l.cmbKai = QStringList{QString()};
        l.cmbSrcKai = QStringList{QString(), QStringLiteral(" 0")};
        takeOffOnly &= walk(project.rs(project::Slot::SetsuKaiKijun), [&](db::Recordset &r) {
            const QString kai = r.text(QStringLiteral("階"));
            l.gKaiList << kai;
            l.cmbKai << kai;
            l.cmbSrcKai << kai;
        });
    }

    // 5. Reference-list symbols, as stored.
    if (takeOff) {
        QStringList symbols;
        takeOffOnly &= walk(project.rs(project::Slot::D1),
             [&](db::Recordset &r) { symbols << r.text(QStringLiteral("登録リスト記号")); });
        items[18] = symbols;
    }

    // 6. Memo lines.
    {
        QStringList memo{QString(16, u' ')};
        shared &= walk(project.rs(project::Slot::Memo), [&](db::Recordset &r) {
            const QString m = r.text(QStringLiteral("メモ"));
            if (!m.trimmed().isEmpty()) {
                memo << m;
            }
        });
        items[2] = memo;
    }

    // 7. Material kinds.
    {
        l.gZaisyuBunrui.clear();
        l.gZaisyuCode.clear();
        l.gZaisyuCombo.clear();
        QStringList kinds;
        shared &= walk(project.rs(project::Slot::Zaisyu), [&](db::Recordset &r) {
            l.gZaisyuBunrui << r.text(QStringLiteral("分類コード"));
            l.gZaisyuCode << r.text(QStringLiteral("材種コード"));
            l.gZaisyuCombo << r.text(QStringLiteral("材種コンボ"));
            if (l.gZaisyuCombo.last().trimmed() == QStringLiteral("1")) {
                kinds << l.gZaisyuCode.last();
            }
        });
        if (l.gZaisyuCode.isEmpty()) {
            l.gZaisyuBunrui << QString();
            l.gZaisyuCode << QString();
            l.gZaisyuCombo << QString();
        }
        // Five or six kinds are padded to seven items, so that the drop-down keeps its height.
        if (kinds.size() == 5 || kinds.size() == 6) {
            while (kinds.size() < 7) {
                kinds << QString();
            }
        }
        items[4] = kinds;
    }

    // 8. Material grades and joints.
    {
        l.gZaisituCode = QStringList{QStringLiteral(" ")};
        l.gZaisituName = QStringList{QString(4, u' ')};
        shared &= walk(project.rs(project::Slot::Zaisitu), [&](db::Recordset &r) {
            if (used(r)) {
                const QString code = r.text(QStringLiteral("材質コード"));
                l.gZaisituCode << code;
                l.gZaisituName << (code == QStringLiteral("X") ? QStringLiteral("材質無し")
                                                               : r.text(QStringLiteral("材質名称")));
            }
        });
        bool joints = true;
        l.gTsugiteName = LoadJointNames(project, &joints);
        shared &= joints;
        for (int j = 1; j <= 3; ++j) {
            l.gZaisituCode << QString::number(j);
            l.gZaisituName << l.gTsugiteName[j];
        }
        QStringList col3{QString(10, u' ')};
        for (int i = 1; i < l.gZaisituCode.size(); ++i) {
            col3 << l.gZaisituCode[i] + u':' + l.gZaisituName[i];
        }
        items[3] = col3;
    }

    // 9. Processes.
    if (takeOff) {
        l.gKakouCode = QStringList{QString(2, u' ')};
        QStringList col19{QString(6, u' ')};
        l.cmbKakou = QStringList{QString()};
        int usedCount = 0;
        takeOffOnly &= walk(project.rs(project::Slot::Kakou), [&](db::Recordset &r) {
            if (used(r)) {
                const QString code = rightAligned(r.text(QStringLiteral("加工コード")), 2);
                const QString item = code + u':' + r.text(QStringLiteral("加工名称"));
                col19 << item;
                l.cmbKakou << item;
                l.gKakouCode << code;
                ++usedCount;
            }
        });
        if (usedCount == 4 || usedCount == 5) {
            while (l.gKakouCode.size() < 7) {
                l.gKakouCode << QString(2, u' ');
                col19 << QString();
            }
        }
        items[19] = col19;
    }

    // 10, 11. Factory/site and yes/no columns.
    items[20] = QStringList{QString(4, u' '), QStringLiteral("1:工場"), QStringLiteral("2:現場")};
    l.gKougenCode = QStringList{QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("2")};
    items[24] = QStringList{QString(4, u' '), QStringLiteral("あり"), QStringLiteral("なし")};
    items[31] = items[24];
    l.gAriNasiCode = QStringList{QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("2")};

    // 12. SRC floor and fire-proofing floor columns, from the floor list last built.
    {
        QStringList col21{QString(2, u' '), QStringLiteral(" 0")};
        QStringList col30{QString(2, u' ')};
        for (int k = 1; k < l.gKaiList.size(); ++k) {
            col21 << l.gKaiList[k];
            col30 << l.gKaiList[k];
        }
        items[21] = col21;
        items[30] = col30;
    }

    // 13, 14. Fire-proofing and painting kinds in use.
    auto codeList = [&](project::Slot slot, const QString &codeField, const QString &nameField,
                        QStringList &codes) {
        codes = QStringList{QString(18, u' ')};
        QStringList list{QString(18, u' ')};
        shared &= walk(project.rs(slot), [&](db::Recordset &r) {
            if (used(r)) {
                const QString code = r.text(codeField).left(1);
                codes << code;
                list << code + u':' + r.text(nameField);
            }
        });
        return list;
    };
    items[25] = codeList(project::Slot::Taika, QStringLiteral("耐火コード"), QStringLiteral("耐火名称"),
                         l.gTaikaCode);
    items[32] = codeList(project::Slot::Tosou, QStringLiteral("塗装コード"), QStringLiteral("塗装名称"),
                         l.gTosouCode);

    l.sharedWhole = shared;
    if (takeOff) {
        l.takeOffWhole = takeOffOnly;
    }
    return l.whole(kind);
}

} // namespace qmz3::sheets
