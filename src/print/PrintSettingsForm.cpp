#include "print/PrintSettingsForm.h"

#include "db/Connection.h"
#include "print/PrintText.h"

namespace qmz3::print {

using namespace Qt::StringLiterals;

namespace {

int idx(ReportCode code)
{
    return codeIndex(code);
}

bool oneOf(ReportCode code, std::initializer_list<ReportCode> codes)
{
    for (ReportCode c : codes) {
        if (c == code) {
            return true;
        }
    }
    return false;
}

bool isKindList(ReportCode code)
{
    return oneOf(code, {ReportCode::KozaiList, ReportCode::BoltList, ReportCode::YosetuList});
}

bool isClassSummary(ReportCode code)
{
    return oneOf(code, {ReportCode::Sum, ReportCode::BuiSum, ReportCode::KakouSum, ReportCode::SSum});
}

// A number box's text as a number: its leading digits, 0 when none. A box typed "12a" or left
// blank then prints from page 12 or 0 as the previous version did, where the user expects it.
qint64 val(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t[n].isDigit()) {
        ++n;
    }
    return n == 0 ? 0 : t.left(n).toLongLong();
}

QString name(const char16_t *base, int index)
{
    return QString::fromUtf16(base) + u'(' + QString::number(index) + u')';
}

QString name(const char16_t *base, ReportCode code)
{
    return name(base, idx(code));
}

} // namespace

const QStringList &PrintPickLists::kinds(ReportCode code) const
{
    switch (code) {
    case ReportCode::BoltList:
        return boltKinds;
    case ReportCode::YosetuList:
        return weldKinds;
    default:
        return steelKinds;
    }
}

bool loadPickLists(db::Connection &project, PrintPickLists &lists, QString &error)
{
    PrintPickLists read;
    const auto fail = [&](const db::Statement &st) {
        error = st.errorText().isEmpty() ? project.lastError() : st.errorText();
        return false;
    };
    // Kind codes used by the project's materials (or welds) that the kind master files in the class.
    const auto kinds = [&](const QString &table, int cls, QStringList &out) {
        db::Statement st =
            project.prepare(u"SELECT k.\"材種コード\" FROM (SELECT DISTINCT \"材種コード\" FROM "_s +
                            db::quoteIdentifier(table) +
                            u") m JOIN \"物件材種マスター\" k ON k.\"分類コード\" = ? AND k.\"材種コード\" = "
                            u"m.\"材種コード\" "
                            u"ORDER BY m.\"材種コード\""_s);
        if (!st.isValid()) {
            return fail(st);
        }
        st.bind(1, cls);
        return st.forEachRow([&] { out << st.text(0); }) || fail(st);
    };
    if (!kinds(u"物件材料マスター"_s, 1, read.steelKinds) ||
        !kinds(u"物件材料マスター"_s, 2, read.boltKinds) ||
        !kinds(u"物件溶接マスター"_s, 3, read.weldKinds)) {
        return false;
    }
    db::Statement parts = project.prepare(u"SELECT \"部位コード\", \"部位名称\", \"垂直水平区分\" FROM "
                                          u"\"物件概要２部位\" WHERE \"使用区分\" = 1 "
                                          u"ORDER BY \"部位コード\""_s);
    if (!parts.isValid()) {
        return fail(parts);
    }
    if (!parts.forEachRow([&] {
            read.parts.append({int(parts.integer(0)), parts.text(1), int(parts.integer(2))});
        })) {
        return fail(parts);
    }
    db::Statement setsu = project.prepare(
        u"SELECT \"節コード\" FROM \"節階変換\" GROUP BY \"節コード\" ORDER BY \"節コード\""_s);
    if (!setsu.isValid()) {
        return fail(setsu);
    }
    if (!setsu.forEachRow([&] { read.setsu.append(int(setsu.integer(0))); })) {
        return fail(setsu);
    }
    db::Statement kai =
        project.prepare(u"SELECT \"階コード\", \"階\" FROM \"節階変換\" ORDER BY \"階コード\""_s);
    if (!kai.isValid()) {
        return fail(kai);
    }
    if (!kai.forEachRow([&] { read.kai.append({int(kai.integer(0)), kai.text(1)}); })) {
        return fail(kai);
    }
    lists = read;
    return true;
}

PrintForm::PrintForm()
{
    cmbS.fill(-1);
    cmbE.fill(-1);
    cmbS1.fill(-1);
    cmbS2.fill(-1);
}

PrintForm initialPrintForm(const QDate &today)
{
    PrintForm form;
    form.device = OutputDevice::Screen;
    form.B_H1 = true;
    form.B_H2 = 1;
    form.B_H3 = QString::number(today.year());
    form.B_H4 = PadSpace(QString::number(today.month()), 2, 1);
    form.B_H5 = PadSpace(QString::number(today.day()), 2, 1);
    return form;
}

bool hasRangeBox(ReportCode code)
{
    return oneOf(code, {ReportCode::ProofList, ReportCode::SanshouList, ReportCode::KozaiList,
                        ReportCode::BoltList, ReportCode::YosetuList, ReportCode::Sum, ReportCode::BuiSum,
                        ReportCode::KakouSum, ReportCode::KigSum, ReportCode::Calc, ReportCode::SSum});
}

bool hasLossBox(ReportCode code)
{
    return oneOf(code, {ReportCode::BuiSum, ReportCode::KakouSum, ReportCode::SSum});
}

bool hasUnitButton(ReportCode code)
{
    return oneOf(code, {ReportCode::BuiSum, ReportCode::KakouSum, ReportCode::KigSum, ReportCode::KCompara,
                        ReportCode::SSum});
}

bool reportEnabled(const PrintForm &form, ReportCode code)
{
    return form.device != OutputDevice::Excel || reportInfo(code).excel;
}

bool rangeEnabled(const PrintForm &form, ReportCode code)
{
    if (isKindList(code)) {
        return reportEnabled(form, code) && form.chkM[idx(code)];
    }
    return form.chkM[idx(code)];
}

bool rangeOn(const PrintForm &form, ReportCode code)
{
    return hasRangeBox(code) && rangeEnabled(form, code) && form.chkS[idx(code)];
}

void setOutputDevice(PrintForm &form, OutputDevice device)
{
    form.device = device;
    if (device == OutputDevice::Excel) {
        for (int c = 0; c < ReportCount; ++c) {
            if (!reportInfo(c).excel) {
                form.chkM[c] = false;
            }
        }
    }
}

void selectAllReports(PrintForm &form)
{
    for (int c = 0; c < ReportCount; ++c) {
        if (reportEnabled(form, ReportCode(c))) {
            form.chkM[c] = true;
        }
    }
}

void clearAllReports(PrintForm &form)
{
    form.chkM.fill(false);
}

QStringList setsuKaiEntries(int kbn, const PrintPickLists &lists)
{
    QStringList entries{QString()};
    if (kbn == 1) {
        for (int code : lists.setsu) {
            entries << QString::number(code);
        }
    } else if (kbn == 2) {
        for (const PrintPickLists::Kai &k : lists.kai) {
            entries << k.name;
        }
    }
    return entries;
}

void chooseCalcPart(PrintForm &form, int range, int index, const PrintPickLists &lists)
{
    const int kbn = index > 0 && index <= lists.parts.size() ? lists.parts[index - 1].kbn : 0;
    const int calc = idx(ReportCode::Calc);
    if (range == 1) {
        form.cmbS1[calc] = index;
        form.lblS1SKKbn = kbn;
        form.cmbS1S = form.cmbS1E = -1;
    } else {
        form.cmbS2[calc] = index;
        form.lblS2SKKbn = kbn;
        form.cmbS2S = form.cmbS2E = -1;
    }
}

namespace {

int partIndex(int code, const PrintPickLists &lists)
{
    for (qsizetype i = 0; i < lists.parts.size(); ++i) {
        if (lists.parts[i].code == code) {
            return int(i) + 1;
        }
    }
    return -1;
}

int setsuKaiIndex(int kbn, int code, const PrintPickLists &lists)
{
    if (kbn == 1) {
        const qsizetype i = lists.setsu.indexOf(code);
        return i < 0 ? -1 : int(i) + 1;
    }
    if (kbn == 2) {
        for (qsizetype i = 0; i < lists.kai.size(); ++i) {
            if (lists.kai[i].code == code) {
                return int(i) + 1;
            }
        }
        return -1;
    }
    return 0;
}

int setsuKaiCode(int kbn, int index, const PrintPickLists &lists)
{
    if (index <= 0) {
        return 0;
    }
    if (kbn == 1 && index <= lists.setsu.size()) {
        return lists.setsu[index - 1];
    }
    if (kbn == 2 && index <= lists.kai.size()) {
        return lists.kai[index - 1].code;
    }
    return 0;
}

} // namespace

void loadPrintForm(PrintForm &form, const PrintSettings &s, const PrintPickLists &lists)
{
    form.B_H1 = s.dateFlag == 1;
    form.B_H2 = s.dateType >= 0 && s.dateType <= 3 ? s.dateType : 0;
    // The stored date comes back as it was typed; a row that never had one (a new project) keeps
    // the initial state's date of today.
    if (s.year != u"0" || s.month != u"0" || s.day != u"0") {
        const auto part = [](const QString &stored) { return stored == u"0" ? QString() : stored; };
        form.B_H3 = part(s.year).trimmed();
        form.B_H4 = part(s.month);
        form.B_H5 = part(s.day);
    }
    for (int c = 0; c < ReportCount; ++c) {
        form.chkM[c] = s.selected[c] == 1;
        form.chkS[c] = s.range[c] == 1;
        form.chkL[c] = s.loss[c] == 1;
    }
    form.cmbP1 = s.proofPart >= 1 && s.proofPart <= 2 ? s.proofPart - 1 : -1;
    for (int i = 1; i <= 2; ++i) {
        form.txtS[i] = QString::number(s.seqFrom[i]);
        form.txtE[i] = QString::number(s.seqTo[i]);
    }
    for (ReportCode code : {ReportCode::KozaiList, ReportCode::BoltList, ReportCode::YosetuList}) {
        const QStringList &kinds = lists.kinds(code);
        const auto find = [&](const QString &bound) {
            for (qsizetype i = 0; i < kinds.size(); ++i) {
                if (kinds[i].compare(bound, Qt::CaseInsensitive) == 0) {
                    return int(i) + 1;
                }
            }
            return -1;
        };
        form.cmbS[idx(code)] = find(s.kindFrom[idx(code)]);
        form.cmbE[idx(code)] = find(s.kindTo[idx(code)]);
    }
    for (int c = 0; c < ReportCount; ++c) {
        form.txtPage[c] = QString::number(s.firstPage[c] == 0 ? 1 : s.firstPage[c]);
    }
    for (ReportCode code : {ReportCode::Sum, ReportCode::BuiSum, ReportCode::KakouSum, ReportCode::SSum}) {
        const int cls = s.cls[idx(code)];
        form.cmbS[idx(code)] = cls >= 0 && cls <= 3 ? cls : 0;
    }
    form.lblOutput = s.paintedWeight;
    for (int c = 0; c < ReportCount; ++c) {
        form.lblTaniCD_Kozai[c] = s.unitSteel[c];
        form.lblTaniCD_Bolt[c] = s.unitBolt[c];
    }
    form.lblTaniCD_Bolt[idx(ReportCode::KCompara)] = 0;
    for (ReportCode code : {ReportCode::KigSum, ReportCode::Calc}) {
        form.cmbS1[idx(code)] = partIndex(s.part1[idx(code)], lists);
        form.cmbS2[idx(code)] = partIndex(s.part2[idx(code)], lists);
    }
    // The stored 区分 decides, even where the part chosen above has another one now.
    form.lblS1SKKbn = s.calcKbn[0];
    form.lblS2SKKbn = s.calcKbn[1];
    form.cmbS1S = setsuKaiIndex(s.calcKbn[0], s.calcFrom[0], lists);
    form.cmbS1E = setsuKaiIndex(s.calcKbn[0], s.calcTo[0], lists);
    form.cmbS2S = setsuKaiIndex(s.calcKbn[1], s.calcFrom[1], lists);
    form.cmbS2E = setsuKaiIndex(s.calcKbn[1], s.calcTo[1], lists);
}

PrintSettings savedSettings(const PrintForm &form, const PrintPickLists &lists)
{
    PrintSettings s;
    s.dateFlag = form.B_H1 ? 1 : 0;
    s.dateType = form.B_H2 > 0 ? form.B_H2 : 0;
    const auto datePart = [](const QString &text, int width) {
        return text.trimmed().isEmpty() ? u"0"_s : PadSpace(text, width, 1);
    };
    s.year = datePart(form.B_H3, 4);
    s.month = datePart(form.B_H4, 2);
    s.day = datePart(form.B_H5, 2);
    for (int c = 0; c < ReportCount; ++c) {
        s.selected[c] = form.chkM[c] ? 1 : 0;
        s.range[c] = form.chkS[c] ? 1 : 0;
        s.loss[c] = form.chkL[c] ? 1 : 0;
        s.firstPage[c] = int(qint16(val(form.txtPage[c])));
        s.unitSteel[c] = form.lblTaniCD_Kozai[c];
        s.unitBolt[c] = form.lblTaniCD_Bolt[c];
    }
    s.proofPart = form.cmbP1 + 1;
    for (int i = 1; i <= 2; ++i) {
        s.seqFrom[i] = std::int32_t(val(form.txtS[i]));
        s.seqTo[i] = std::int32_t(val(form.txtE[i]));
    }
    for (ReportCode code : {ReportCode::KozaiList, ReportCode::BoltList, ReportCode::YosetuList}) {
        const QStringList &kinds = lists.kinds(code);
        const auto kind = [&](int index) {
            return index > 0 && index <= kinds.size() ? kinds[index - 1] : u"  "_s;
        };
        s.kindFrom[idx(code)] = kind(form.cmbS[idx(code)]);
        s.kindTo[idx(code)] = kind(form.cmbE[idx(code)]);
    }
    for (ReportCode code : {ReportCode::Sum, ReportCode::BuiSum, ReportCode::KakouSum, ReportCode::SSum}) {
        s.cls[idx(code)] = form.cmbS[idx(code)] > 0 ? form.cmbS[idx(code)] : 0;
    }
    s.paintedWeight = form.lblOutput;
    const auto partCode = [&](int index) {
        return index > 0 && index <= lists.parts.size() ? lists.parts[index - 1].code : 0;
    };
    for (ReportCode code : {ReportCode::KigSum, ReportCode::Calc}) {
        s.part1[idx(code)] = partCode(form.cmbS1[idx(code)]);
        s.part2[idx(code)] = partCode(form.cmbS2[idx(code)]);
    }
    s.calcKbn = {form.lblS1SKKbn, form.lblS2SKKbn};
    s.calcFrom = {setsuKaiCode(form.lblS1SKKbn, form.cmbS1S, lists),
                  setsuKaiCode(form.lblS2SKKbn, form.cmbS2S, lists)};
    s.calcTo = {setsuKaiCode(form.lblS1SKKbn, form.cmbS1E, lists),
                setsuKaiCode(form.lblS2SKKbn, form.cmbS2E, lists)};
    return s;
}

void fillRangeDefaults(PrintForm &form, ReportCode code, const PrintPickLists &lists)
{
    const int c = idx(code);
    if (code == ReportCode::ProofList || code == ReportCode::SanshouList) {
        if (form.txtS[c].trimmed().isEmpty()) {
            form.txtS[c] = u"1"_s;
        }
        if (form.txtE[c].trimmed().isEmpty()) {
            form.txtE[c] = u"99999"_s;
        }
        return;
    }
    if (isKindList(code) && rangeOn(form, code)) {
        const int last = int(lists.kinds(code).size());
        if (last > 0) {
            if (form.cmbS[c] <= 0) {
                form.cmbS[c] = 1;
            }
            if (form.cmbE[c] <= 0) {
                form.cmbE[c] = last;
            }
        } else {
            form.cmbS[c] = form.cmbE[c] = 0;
        }
    }
    if (code == ReportCode::Calc && rangeOn(form, code)) {
        const auto fill = [&](int part, int kbn, int &from, int &to) {
            if (part <= 0) {
                return;
            }
            const int last = int(setsuKaiEntries(kbn, lists).size()) - 1;
            const bool ranged = (kbn == 1 || kbn == 2) && last > 0;
            if (from <= 0) {
                from = ranged ? 1 : 0;
            }
            if (to <= 0) {
                to = ranged ? last : 0;
            }
        };
        fill(form.cmbS1[c], form.lblS1SKKbn, form.cmbS1S, form.cmbS1E);
        fill(form.cmbS2[c], form.lblS2SKKbn, form.cmbS2S, form.cmbS2E);
    }
    if (isKindList(code) || isClassSummary(code) || code == ReportCode::KigSum || code == ReportCode::Calc) {
        if (form.txtPage[c].trimmed().isEmpty()) {
            form.txtPage[c] = u"1"_s;
        }
    }
}

void fillAllRangeDefaults(PrintForm &form, const PrintPickLists &lists)
{
    for (ReportCode code : {ReportCode::ProofList, ReportCode::SanshouList, ReportCode::KozaiList,
                            ReportCode::BoltList, ReportCode::YosetuList, ReportCode::Sum, ReportCode::BuiSum,
                            ReportCode::KakouSum, ReportCode::SSum, ReportCode::KigSum, ReportCode::Calc}) {
        fillRangeDefaults(form, code, lists);
    }
}

namespace {

// The report names of the messages, where they differ from the report's own.
QString messageName(ReportCode code)
{
    switch (code) {
    case ReportCode::ProofList:
        return u"ﾌﾟﾙｰﾌﾘｽﾄ"_s;
    case ReportCode::SanshouList:
        return u"参照ﾘｽﾄ"_s;
    case ReportCode::KozaiList:
        return u"鋼材ﾘｽﾄ"_s;
    case ReportCode::BoltList:
        return u"ﾎﾞﾙﾄﾘｽﾄ"_s;
    case ReportCode::YosetuList:
        return u"溶接ﾘｽﾄ"_s;
    default:
        return reportInfo(code).flagField.toString();
    }
}

std::optional<InvalidSetting> invalid(const QString &message, const QString &focus)
{
    return InvalidSetting{message, focus};
}

std::optional<InvalidSetting> unitTest(const PrintForm &form, ReportCode code)
{
    const int c = idx(code);
    if (!form.chkM[c]) {
        return std::nullopt;
    }
    const int maxSteel = code == ReportCode::KCompara ? 1 : 2;
    const bool bad =
        form.lblTaniCD_Kozai[c] < 0 || form.lblTaniCD_Kozai[c] > maxSteel ||
        (code != ReportCode::KCompara && (form.lblTaniCD_Bolt[c] < 0 || form.lblTaniCD_Bolt[c] > 2));
    if (bad) {
        return invalid(messageName(code) + u" 単位設定が不正です。"_s, name(u"cmdTani", code));
    }
    return std::nullopt;
}

std::optional<InvalidSetting> pageTest(const PrintForm &form, ReportCode code)
{
    if (rangeOn(form, code) && form.txtPage[idx(code)].trimmed().isEmpty()) {
        return invalid(messageName(code) + u" 頁初期値が未入力です。"_s, name(u"txtPage", code));
    }
    return std::nullopt;
}

} // namespace

std::optional<InvalidSetting> validatePrintItem(const PrintForm &form, int check)
{
    if (check == 25) {
        if (!form.B_H1) {
            return std::nullopt;
        }
        if (form.B_H2 <= 0) {
            return invalid(u"日付タイプを入力してください。"_s, u"B_H2"_s);
        }
        if (form.B_H3.trimmed().isEmpty()) {
            return invalid(u"年を正しく入力してください。"_s, u"B_H3"_s);
        }
        if (form.B_H4.trimmed().isEmpty()) {
            return invalid(u"月を正しく入力してください。"_s, u"B_H4"_s);
        }
        if (form.B_H5.trimmed().isEmpty()) {
            return invalid(u"日を正しく入力してください。"_s, u"B_H5"_s);
        }
        return std::nullopt;
    }
    if (check < 0 || check >= ReportCount) {
        return std::nullopt;
    }
    const ReportCode code = ReportCode(check);
    const int c = check;
    const bool on = rangeOn(form, code);
    switch (code) {
    case ReportCode::ProofList:
    case ReportCode::SanshouList:
        if (on && val(form.txtE[c]) < val(form.txtS[c])) {
            return invalid(messageName(code) + u" SEQの設定が不正です。"_s, name(u"txtS", c));
        }
        if (on && code == ReportCode::ProofList && form.cmbP1 < 0) {
            return invalid(u"ﾌﾟﾙｰﾌﾘｽﾄ　範囲設定が不正です。"_s, u"cmbP1"_s);
        }
        return std::nullopt;
    case ReportCode::KozaiList:
    case ReportCode::BoltList:
    case ReportCode::YosetuList:
        if (on && form.cmbE[c] < form.cmbS[c]) {
            return invalid(messageName(code) + u" 材種の設定が不正です。"_s, name(u"cmbS", c));
        }
        return pageTest(form, code);
    case ReportCode::Sum:
    case ReportCode::BuiSum:
    case ReportCode::KakouSum:
    case ReportCode::SSum:
        if (on && form.cmbS[c] <= 0) {
            return invalid(messageName(code) + u" 材種の設定が不正です。"_s, name(u"cmbS", c));
        }
        if (code != ReportCode::Sum) {
            if (auto unit = unitTest(form, code)) {
                return unit;
            }
        }
        // The node summary has never had a first-page test.
        return code == ReportCode::SSum ? std::nullopt : pageTest(form, code);
    case ReportCode::KigSum:
        if (on && form.cmbS1[c] <= 0) {
            return invalid(u"記号別集計表 部位の設定が不正です。"_s, name(u"cmbS1", c));
        }
        if (on && form.cmbS1[c] == form.cmbS2[c]) {
            return invalid(u"記号別集計表 範囲選択１､２が同じです。"_s, name(u"cmbS2", c));
        }
        if (auto unit = unitTest(form, code)) {
            return unit;
        }
        return pageTest(form, code);
    case ReportCode::KCompara:
        return unitTest(form, code);
    case ReportCode::Calc:
        if (on && form.cmbS1[c] <= 0) {
            return invalid(u"計算書 部位の設定が不正です。"_s, name(u"cmbS1", c));
        }
        if (on && form.cmbS1[c] == form.cmbS2[c] && form.cmbS1S == form.cmbS2S &&
            form.cmbS1E == form.cmbS2E) {
            return invalid(u"計算書 範囲選択１､２が同じです。"_s, name(u"cmbS2", c));
        }
        if (on && form.cmbS1E < form.cmbS1S) {
            return invalid(u"計算書 節・階１の設定が不正です。"_s, name(u"cmbS1S", c));
        }
        if (on && form.cmbS2[c] > 0 && form.cmbS2E < form.cmbS2S) {
            return invalid(u"計算書 節・階２の設定が不正です。"_s, name(u"cmbS2S", c));
        }
        return pageTest(form, code);
    default:
        return std::nullopt;
    }
}

std::optional<InvalidSetting> validatePrintForm(const PrintForm &form)
{
    for (int check = 0; check <= 25; ++check) {
        if (auto failure = validatePrintItem(form, check)) {
            return failure;
        }
    }
    return std::nullopt;
}

} // namespace qmz3::print
