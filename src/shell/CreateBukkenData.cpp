#include "shell/CreateBukkenData.h"

#include "common/AtomicFile.h"
#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/RunHold.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "db/Statement.h"
#include "project/ProjectState.h"
#include "project/Upgrade.h"
#include "shell/ShellState.h"
#include "shell/WorkCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace qmz3::shell {

namespace {

using Rows = QList<QVariantList>;

QString blanks(int n)
{
    return QString(n, u' ');
}

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

QStringList names(std::initializer_list<const char16_t *> list)
{
    QStringList out;
    for (const char16_t *n : list) {
        out << s(n);
    }
    return out;
}

// Reports the first failure of the creation; every later step is skipped.
struct Failure
{
    QString reason;
    bool failed() const { return !reason.isEmpty(); }
};

class Creation
{
public:
    explicit Creation(db::Connection &project) : m_project(project) {}

    bool insert(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        QStringList quoted;
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) {
            quoted << db::quoteIdentifier(columns[i]);
            marks << u'?' + QString::number(i + 1);
        }
        const QString sql = QStringLiteral("INSERT INTO ") + db::quoteIdentifier(table) + u'(' +
                            quoted.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
        auto it = m_inserts.find(sql);
        if (it == m_inserts.end()) {
            it = m_inserts.emplace(sql, m_project.prepare(sql)).first;
        }
        db::Statement &st = it->second;
        if (!st.isValid()) {
            return fail(table + QStringLiteral(": ") + st.errorText());
        }
        st.reset();
        st.bindAll(values);
        if (!st.exec()) {
            return fail(table + QStringLiteral(": ") + st.errorText());
        }
        return true;
    }

    bool insertRows(const QString &table, const QStringList &columns, const Rows &rows)
    {
        for (const QVariantList &r : rows) {
            if (!insert(table, columns, r)) {
                return false;
            }
        }
        return true;
    }

    db::Connection *master(const QString &fileName)
    {
        auto it = m_masters.find(fileName);
        if (it != m_masters.end()) {
            return it->second.get();
        }
        auto c = std::make_unique<db::Connection>();
        const QString file = common::mstFile(fileName);
        if (!c->open(file, db::Connection::Mode::ReadOnly)) {
            // A master that is there but cannot be read (held by another program, damaged) is
            // told as such, with the reason, never as missing.
            fail(QFileInfo(file).exists()
                     ? db::failureText(fileName + QStringLiteral("を読み込めませんでした。"), *c)
                     : fileName + QStringLiteral("がありません"));
            return nullptr;
        }
        return m_masters.emplace(fileName, std::move(c)).first->second.get();
    }

    // Rows of a master table in stored order, the given columns only; nullopt on failure.
    std::optional<Rows> read(const QString &fileName, const QString &table, const QStringList &columns,
                             int limit = -1)
    {
        db::Connection *c = master(fileName);
        if (!c) {
            return std::nullopt;
        }
        QStringList quoted;
        for (const QString &col : columns) {
            quoted << db::quoteIdentifier(col);
        }
        QString sql = QStringLiteral("SELECT ") + quoted.join(u',') + QStringLiteral(" FROM ") +
                      db::quoteIdentifier(table) + QStringLiteral(" ORDER BY rowid");
        if (limit > 0) {
            sql += QStringLiteral(" LIMIT ") + QString::number(limit);
        }
        db::Statement st = c->prepare(sql);
        if (!st.isValid()) {
            fail(fileName + QStringLiteral(" ") + table + QStringLiteral(": ") + st.errorText());
            return std::nullopt;
        }
        Rows rows;
        if (!st.forEachRow([&] {
                QVariantList r;
                for (int i = 0; i < columns.size(); ++i) {
                    r << st.value(i);
                }
                rows << r;
            })) {

            fail(table + QStringLiteral(": ") + st.errorText());
            return std::nullopt;
        }
        return rows;
    }

    bool fail(const QString &reason)
    {
        if (!m_failure.failed()) {
            m_failure.reason = reason;
        }
        return false;
    }
    const Failure &failure() const { return m_failure; }
    db::Connection &project() { return m_project; }

private:
    db::Connection &m_project;
    std::map<QString, db::Statement> m_inserts;
    std::map<QString, std::unique_ptr<db::Connection>> m_masters;
    Failure m_failure;
};

void emptyMasterMessage(const QString &text)
{
    common::dialogs().message(text, {}, common::Dialogs::Icon::None, common::Dialogs::Buttons::Ok,
                              common::Dialogs::Answer::Ok);
}

// A master table copied row for row, or its coded defaults when it is empty.
struct RowCopy
{
    const char16_t *masterFile;
    const char16_t *masterTable;
    const char16_t *projectTable;
    QStringList columns;
    const char16_t *message;
    std::function<Rows()> defaults; // empty: no default rows
};

bool copyRows(Creation &c, const RowCopy &step)
{
    const std::optional<Rows> rows = c.read(s(step.masterFile), s(step.masterTable), step.columns);
    if (!rows) {
        return false;
    }
    if (rows->isEmpty()) {
        emptyMasterMessage(s(step.message));
        return step.defaults ? c.insertRows(s(step.projectTable), step.columns, step.defaults()) : true;
    }
    return c.insertRows(s(step.projectTable), step.columns, *rows);
}

// A one-row settings table: the first master row, stored with キー 1.
struct OneRowCopy
{
    const char16_t *projectTable;
    QStringList columns;
    const char16_t *message;
    QVariantList defaults;
};

bool copyFirstRow(Creation &c, const OneRowCopy &step)
{
    const QString calcMaster = QStringLiteral("鉄骨計算マスター.SD3");
    const std::optional<Rows> rows = c.read(calcMaster, s(step.projectTable), step.columns, 1);
    if (!rows) {
        return false;
    }
    QVariantList values{1};
    if (rows->isEmpty()) {
        emptyMasterMessage(s(step.message));
        values << step.defaults;
    } else {
        values << rows->first();
    }
    return c.insert(s(step.projectTable), QStringList{QStringLiteral("キー")} + step.columns, values);
}

bool writeVersion(Creation &c)
{
    return c.insert(QStringLiteral("バージョン"),
                    names({u"キー", u"作成メジャー", u"作成マイナ", u"作成リビジョン", u"運用メジャー",
                           u"運用マイナ", u"運用リビジョン", u"計算終了年", u"計算終了月", u"計算終了日",
                           u"計算終了時", u"計算終了分", u"チェック計算フラグ"}),
                    {1, ProgramMajor, ProgramMinor, ProgramRevision, ProgramMajor, ProgramMinor,
                     ProgramRevision, 0, 0, 0, 0, 0, 0});
}

bool writeOverviewRows(Creation &c, int step)
{
    switch (step) {
    case 3:
        return c.insert(QStringLiteral("物件概要１"), {QStringLiteral("キー")}, {1});
    case 4: {
        const QStringList cols = names({u"材質コード", u"材質名称", u"使用区分"});
        for (int n = 0; n < 23; ++n) {
            if (!c.insert(QStringLiteral("物件概要２材質"), cols, {QString(QChar(u'A' + n)), blanks(8), 0})) {
                return false;
            }
        }
        // X stands for "no grade" and is always in use; the overview screen does not show it.
        return c.insert(QStringLiteral("物件概要２材質"), cols, {QStringLiteral("X"), blanks(8), 1});
    }
    case 5:
        for (int code = 1; code <= 16; ++code) {
            if (!c.insert(QStringLiteral("物件概要２部位"),
                          names({u"部位コード", u"部位名称", u"垂直水平区分", u"使用区分"}),
                          {code, blanks(16), 0, 0})) {
                return false;
            }
        }
        return true;
    case 6:
        for (int code = 1; code <= 16; ++code) {
            if (!c.insert(QStringLiteral("物件概要２加工"), names({u"加工コード", u"加工名称", u"使用区分"}),
                          {code, blanks(16), 0})) {
                return false;
            }
        }
        return true;
    case 7:
        for (int code = 1; code <= 9; ++code) {
            if (!c.insert(QStringLiteral("物件概要３塗装"), names({u"塗装コード", u"塗装名称", u"使用区分"}),
                          {code, blanks(16), 0})) {
                return false;
            }
        }
        return true;
    case 8:
        for (int code = 1; code <= 9; ++code) {
            if (!c.insert(QStringLiteral("物件概要３耐火"), names({u"耐火コード", u"耐火名称", u"使用区分"}),
                          {code, blanks(16), 0})) {
                return false;
            }
        }
        return true;
    }
    return true;
}

bool writePrintSettings(Creation &c)
{
    // Flags 0 unless listed; the start and end values and the first page numbers as the print
    // settings expect them on a new project.

    QStringList cols;
    QVariantList values;
    for (const QString &name : printSettingsColumns()) {
        QVariant v = 0;
        if (name == u"キー" || name == u"日付タイプ" || name.endsWith(QStringLiteral("Ｐ初期値")) ||
            name == u"プルーフリストＳ" || name == u"参照リストＳ") {
            v = 1;
        } else if (name == u"プルーフリストＥ" || name == u"参照リストＥ") {
            v = 99999;
        } else if (name == u"鋼材リストＳ" || name == u"鋼材リストＥ" || name == u"ボルトリストＳ" ||
                   name == u"ボルトリストＥ" || name == u"溶接リストＳ" || name == u"溶接リストＥ") {
            v = blanks(2);
        }
        cols << name;
        values << v;
    }
    return c.insert(QStringLiteral("印刷情報"), cols, values);
}

bool copyMaterialKinds(Creation &c)
{
    const QString file = QStringLiteral("鉄骨部材マスター.SD3");
    const QStringList required =
        names({u"分類コード", u"材種コード", u"材種名称", u"単位コード", u"ロス率", u"標準材質コード"});
    // Columns that older member masters lack; each is copied where both sides have it.
    const QStringList optional =
        names({u"標準材質優先", u"出力順", u"超音波算出", u"超音波範囲", u"材種コンボ", u"ガセット"});
    db::Connection *m = c.master(file);
    if (!m) {
        return false;
    }
    QStringList columns = required;
    for (const QString &col : optional) {
        // A column list that could not be read is no column missing: the creation fails, rather
        // than copy the kinds without the column.
        const db::Lookup<bool> inMaster = m->hasColumn(QStringLiteral("材種マスター"), col);
        if (inMaster.failed()) {
            return c.fail(file + QStringLiteral(" 材種マスター: ") + m->lastError());
        }
        const db::Lookup<bool> inProject = c.project().hasColumn(QStringLiteral("物件材種マスター"), col);
        if (inProject.failed()) {
            return c.fail(QStringLiteral("物件材種マスター: ") + c.project().lastError());
        }
        if (inMaster.value() && inProject.value()) {
            columns << col;
        }
    }
    return copyRows(c, {u"鉄骨部材マスター.SD3",
                        u"材種マスター",
                        u"物件材種マスター",
                        columns,
                        u"部材マスター（材種）にはデータがありません。",
                        {}});
}

Rows filletDefaults()
{
    Rows rows;
    for (int key = 1; key <= 30; ++key) {
        rows << QVariantList{key, 0, 0, 0, 0};
    }
    return rows;
}

Rows boltDefaults()
{
    Rows rows;
    for (const int dia : {12, 13, 16, 19, 20, 22, 24, 25, 27, 30}) {
        for (int n = 1; n <= 50; ++n) {
            rows << QVariantList{dia, 5 * n, 0, 0};
        }
    }
    return rows;
}

std::function<Rows()> anchorDefaults(int columnCount)
{
    return [columnCount] {
        Rows rows;
        int key = 1;
        for (const int dia : {6, 10, 12, 16, 20, 22, 24, 30, 36, 42, 48}) {
            QVariantList r{key++, dia};
            while (r.size() < columnCount) {
                r << 0;
            }
            rows << r;
        }
        return rows;
    };
}

bool writeCalcInfo(Creation &c)
{
    const QString calcMaster = QStringLiteral("鉄骨計算マスター.SD3");
    const QString filletMaster = QStringLiteral("鉄骨隅肉マスター.SD3");
    const std::optional<Rows> fillet =
        c.read(filletMaster, QStringLiteral("隅肉機能"), {QStringLiteral("隅肉サイズ機能")}, 1);
    if (!fillet) {
        return false;
    }
    const int filletSwitch = fillet->isEmpty() ? 0 : fillet->first().value(0).toInt();
    const QStringList rounding = names({u"首下丸めＴＳ", u"首下丸めＨＴ", u"首下丸めＢＮ"});
    const std::optional<Rows> master = c.read(calcMaster, QStringLiteral("計算情報"), rounding, 1);
    if (!master) {
        return false;
    }
    const QStringList cols =
        names({u"キー", u"隅肉サイズ機能", u"材質基準値鋼材", u"材質基準値ボルト"}) + rounding;
    // A new project starts with no reference grade chosen; the materials overview sets them.
    if (master->isEmpty()) {
        emptyMasterMessage(QStringLiteral("計算マスター（計算情報）にはデータがありません。"));
        return c.insert(QStringLiteral("計算情報"), cols, {1, 0, blanks(1), blanks(1), 1, 1, 1});
    }
    return c.insert(QStringLiteral("計算情報"), cols,
                    QVariantList{1, filletSwitch, blanks(1), blanks(1)} + master->first());
}

bool runSteps(Creation &c, common::Progress &progress)
{
    const auto gauge = [&progress](int value) {
        progress.setValue(value);
        progress.processEvents();
    };
    if (!project::UpgradeNewProjectFile(c.project())) {
        return c.fail(c.project().lastError());
    }

    if (!writeVersion(c)) {
        return false;
    }
    gauge(5);
    for (int step = 3; step <= 8; ++step) {
        if (!writeOverviewRows(c, step)) {
            return false;
        }
        gauge(step <= 5 ? 5 : 10);
    }
    if (!copyMaterialKinds(c)) {
        return false;
    }
    gauge(15);
    if (!copyRows(c, {u"鉄骨部材マスター.SD3",
                      u"材料マスター",
                      u"物件材料マスター",
                      names({u"材種コード", u"サイズＡ", u"サイズＢ", u"サイズＣ", u"サイズＤ", u"単位重量",
                             u"単位面積", u"省略記号"}),
                      u"部材マスター（材料）にはデータがありません。",
                      {}})) {
        return false;
    }
    gauge(20);
    if (!copyRows(c, {u"鉄骨部材マスター.SD3",
                      u"溶接マスター",
                      u"物件溶接マスター",
                      names({u"継手コード", u"材種コード", u"溶接サイズ", u"換算率"}),
                      u"部材マスター（溶接）にはデータがありません。",
                      {}})) {
        return false;
    }
    gauge(30);
    if (!copyRows(c, {u"鉄骨メモマスター.SD3",
                      u"メモ",
                      u"物件メモマスター",
                      names({u"キー", u"メモ"}),
                      u"メモマスターにはデータがありません。",
                      {}})) {
        return false;
    }
    gauge(35);
    if (!copyRows(c, {u"鉄骨隅肉マスター.SD3", u"隅肉サイズ", u"隅肉サイズ",
                      names({u"キー", u"板厚", u"隅肉０", u"隅肉１", u"隅肉２"}),
                      u"隅肉マスターにはデータがありません。", filletDefaults})) {
        return false;
    }
    gauge(35);
    if (!copyRows(c, {u"鉄骨部材マスター.SD3", u"継手コード名称", u"継手コード名称",
                      names({u"継手コード", u"継手名称"}),
                      u"部材マスター（継手名称）にはデータがありません。", [] {
                          Rows rows;
                          for (int code = 0; code <= 3; ++code) {
                              rows << QVariantList{code, blanks(8)};
                          }
                          return rows;
                      }})) {
        return false;
    }
    gauge(35);
    if (!writeCalcInfo(c)) {
        return false;
    }
    gauge(40);
    if (!copyFirstRow(c, {u"自動単重設定",
                          names({u"ＢＨフラグ", u"ＢＴフラグ", u"ＴＨフラグ", u"ＢＢフラグ", u"ＢＸフラグ",
                                 u"ＢＹフラグ", u"ＰＬフラグ", u"ＡＢフラグ", u"ＡＬフラグ", u"ＡＲフラグ",
                                 u"ＢＨ比重", u"ＢＴ比重", u"ＴＨ比重", u"ＴＨ余長", u"ＢＢ比重", u"ＢＸ比重",
                                 u"ＢＹ比重", u"ＰＬ比重", u"ＢＢ塗装計算式"}),
                          u"計算マスター（自動単重設定）にはデータがありません。",
                          // The painting formula has no coded default; 0 is what its editor shows
                          // for an empty value.
                          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7.85, 7.85, 7.85, 30, 7.85, 7.85, 7.85, 7.85, 0}})) {
        return false;
    }
    gauge(40);
    const QStringList boltCols = names({u"径", u"首下長さ", u"単重", u"加える長さ"});
    const struct
    {
        const char16_t *table;
        const char16_t *message;
        int gauge;
    } bolts[] = {
        {u"自動単重ＴＳ", u"計算マスター（自動単重ＴＳ）にはデータがありません。", 40},
        {u"自動単重ＨＴ", u"計算マスター（自動単重ＨＴ）にはデータがありません。", 50},
        {u"自動単重ＢＮ", u"計算マスター（自動単重ＢＮ）にはデータがありません。", 60},
    };
    for (const auto &b : bolts) {
        if (!copyRows(c, {u"鉄骨計算マスター.SD3", b.table, b.table, boltCols, b.message, boltDefaults})) {
            return false;
        }
        gauge(b.gauge);
    }
    const QStringList anchorHead =
        names({u"キー", u"径", u"余長", u"ナット", u"ワッシャー", u"ＰＬ", u"モルタル"});
    const QStringList anchorTail = names({u"計", u"丸鋼単重", u"ナット重量", u"ワッシャー重量"});
    const struct
    {
        const char16_t *table;
        QStringList columns;
        const char16_t *message;
        int gauge;
    } anchors[] = {
        {u"自動単重ＡＢ", anchorHead + QStringList{QStringLiteral("フック")} + anchorTail,
         u"計算マスター（自動単重ＡＢ）にはデータがありません。", 70},
        {u"自動単重ＡＬ", anchorHead + QStringList{QStringLiteral("Ｌ部")} + anchorTail,
         u"計算マスター（自動単重ＡＬ）にはデータがありません。", 80},
        {u"自動単重ＡＲ", anchorHead + anchorTail, u"計算マスター（自動単重ＡＲ）にはデータがありません。",
         85},
    };
    for (const auto &a : anchors) {
        if (!copyRows(c, {u"鉄骨計算マスター.SD3", a.table, a.table, a.columns, a.message,
                          anchorDefaults(int(a.columns.size()))})) {
            return false;
        }
        gauge(a.gauge);
    }
    const QStringList decomp = names(
        {u"分解フラグ", u"溶接フラグ", u"溶接材種コード", u"溶接継手コード", u"溶接個所", u"メモフラグ"});
    const QStringList boxDecomp =
        names({u"分解フラグ", u"溶接フラグ", u"溶接材種コード", u"溶接継手コード", u"溶接個所鋼板",
               u"溶接個所形鋼", u"溶接個所形鋼鋼板", u"メモフラグ", u"鋼材分解パターン", u"分解形鋼材種①",
               u"分解形鋼材種②", u"分解形鋼材種③"});
    const struct
    {
        OneRowCopy copy;
        int gauge;
    } settings[] = {
        {{u"分解ＢＨ",
          decomp,
          u"計算マスター（分解ＢＨ）にはデータがありません。",
          {1, 1, QStringLiteral("WQ"), 0, 2, 0}},
         85},
        {{u"分解ＢＴ",
          decomp,
          u"計算マスター（分解ＢＴ）にはデータがありません。",
          {1, 1, QStringLiteral("WQ"), 0, 1, 0}},
         90},
        {{u"分解ＴＨ",
          decomp + QStringList{QStringLiteral("ＴＨ余長")},
          u"計算マスター（分解ＴＨ）にはデータがありません。",
          {1, 1, QStringLiteral("WB"), 0, 2, 0, 30}},
         90},
        {{u"分解ＢＢ",
          decomp,
          u"計算マスター（分解ＢＢ）にはデータがありません。",
          {1, 1, QStringLiteral("WB"), 0, 4, 0}},
         95},
        {{u"分解ＢＸ",
          boxDecomp,
          u"計算マスター（分解ＢＸ）にはデータがありません。",
          {1, 1, QStringLiteral("WQ"), 0, 8, 2, 4, 0, 0, QStringLiteral("H"), QStringLiteral("CT"),
           QStringLiteral("H")}},
         95},
        {{u"分解ＢＹ",
          boxDecomp,
          u"計算マスター（分解ＢＹ）にはデータがありません。",
          {1, 1, QStringLiteral("WQ"), 0, 4, 1, 2, 0, 0, QStringLiteral("H"), QStringLiteral("CT"),
           QStringLiteral("H")}},
         100},
        {{u"画面オプション",
          names({u"スタッド配置", u"スタッド端数", u"スタッドピッチ", u"超音波小数", u"スクラップ数量",
                 u"スクラップ数量割合", u"ボルト所要数量"}),
          u"計算マスター（画面オプション）にはデータがありません。",
          {0, 0, 200, 0, 0, 0, 0}},
         100},
    };
    for (const auto &st : settings) {
        if (!copyFirstRow(c, st.copy)) {
            return false;
        }
        gauge(st.gauge);
    }
    return writePrintSettings(c);
}

// Every project made here carries a number of its own in its header (the user version, bytes 60
// to 63 of page 1), which its copies keep and nothing changes afterwards: the log check tells by it
// a journal of another project from the file's own, also of a project made alike
// (db::checkLogBeside).
bool numberTheProject(db::Connection &c)
{
    const quint32 number = 1 + QRandomGenerator::system()->bounded(0x7ffffffeu);
    return c.exec(QStringLiteral("PRAGMA user_version = %1").arg(number));
}

} // namespace

bool CreateBukkenData(const QString &fileName, const QString &workFile)
{
    // Events run while it works; nothing may open, close or replace a project meanwhile.
    const common::RunHold hold;
    project::ProjectState &state = project::projectState();
    common::Progress &progress = common::progress();
    progress.setPercentRun(QStringLiteral("新規ファイル作成中"));
    progress.show();
    progress.processEvents();

    const QString target = workFile.isEmpty() ? common::tempFile(fileName) : workFile;
    const QString templ = common::mstFile(QStringLiteral("鉄骨空ＤＢ.SD3"));
    QString reason;
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString scratch = common::scratchPathFor(target);
    if (!QFileInfo(templ).isFile()) {
        reason = QStringLiteral("鉄骨空ＤＢ.SD3がありません");
    } else if (QString why; !db::copyDatabase(templ, scratch, &why)) {
        // Copied as a database: a journal or log beside the template is part of it.
        reason = QStringLiteral("TEMPﾌｫﾙﾀﾞに書き込めません") + (why.isEmpty() ? QString() : u'\n' + why);
    } else {
        // The template ships read-only in some installations; the project must be writable.
        QFile::setPermissions(scratch, QFile::permissions(scratch) | QFileDevice::WriteOwner);
        db::Connection project;
        if (!project.open(scratch)) {
            reason = project.lastError();
        } else {
            bool built = false;
            {
                Creation creation(project);
                db::Transaction tx(project);
                built = runSteps(creation, progress) && numberTheProject(project) && tx.commit();
                if (!built) {
                    reason = creation.failure().failed() ? creation.failure().reason : project.lastError();
                }
            }
            project.close();
            if (built && db::replaceDatabase(scratch, target, &reason)) {
                state.WorkFile = target;
                return true;
            }
        }
    }
    QFile::remove(scratch);
    common::dialogs().message(fileName + QStringLiteral("の作成に失敗しました。\n") + reason, {},
                              common::Dialogs::Icon::Critical, common::Dialogs::Buttons::Ok,
                              common::Dialogs::Answer::Ok);
    return false;
}

const QStringList &printSettingsColumns()
{
    static const QStringList columns = names({
        u"キー",
        u"日付有無",
        u"日付タイプ",
        u"日付年",
        u"日付月",
        u"日付日",
        u"頁印刷場所",
        u"頁タイプ",
        u"物件概要",
        u"プルーフリスト",
        u"プルーフリスト範囲",
        u"プルーフリスト区分",
        u"プルーフリストＳ",
        u"プルーフリストＥ",
        u"参照リスト",
        u"参照リスト範囲",
        u"参照リストＳ",
        u"参照リストＥ",
        u"エラーリスト",
        u"材種リスト",
        u"鋼材リスト",
        u"鋼材リスト範囲",
        u"鋼材リストＳ",
        u"鋼材リストＥ",
        u"鋼材リストＰ初期値",
        u"ボルトリスト",
        u"ボルトリスト範囲",
        u"ボルトリストＳ",
        u"ボルトリストＥ",
        u"ボルトリストＰ初期値",
        u"溶接リスト",
        u"溶接リスト範囲",
        u"溶接リストＳ",
        u"溶接リストＥ",
        u"溶接リストＰ初期値",
        u"大集計表",
        u"大集計表塗装有重量",
        u"大集計表範囲",
        u"大集計表分類",
        u"大集計表Ｐ初期値",
        u"部位別集計表",
        u"部位別集計表単位鋼材",
        u"部位別集計表単位ボルト",
        u"部位別集計表範囲",
        u"部位別集計表分類",
        u"部位別集計表Ｐ初期値",
        u"加工別集計表",
        u"加工別集計表単位鋼材",
        u"加工別集計表単位ボルト",
        u"加工別集計表範囲",
        u"加工別集計表分類",
        u"加工別集計表Ｐ初期値",
        u"部位別鋼材寸法別集計表",
        u"加工別鋼材寸法別集計表",
        u"部位別比較表",
        u"記号別集計表",
        u"記号別集計表単位鋼材",
        u"記号別集計表単位ボルト",
        u"記号別集計表範囲",
        u"記号別集計表１部位",
        u"記号別集計表２部位",
        u"記号別集計表Ｐ初期値",
        u"記号別比較表",
        u"記号別比較表単位",
        u"計算書",
        u"計算書範囲",
        u"計算書１部位",
        u"計算書１節階区分",
        u"計算書１節階Ｓ",
        u"計算書１節階Ｅ",
        u"計算書２部位",
        u"計算書２節階区分",
        u"計算書２節階Ｓ",
        u"計算書２節階Ｅ",
        u"計算書Ｐ初期値",
        u"部位別塗装集計表",
        u"加工別塗装集計表",
        u"耐火被覆集計表",
        u"超音波集計表",
        u"ＳＲＣ階別集計表",
        u"ＰＬ展開集計表",
        u"ＰＬ展開明細書",
    });
    return columns;
}

} // namespace qmz3::shell
