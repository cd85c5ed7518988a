#include "exchange/cards/CardImport.h"

#include "common/ByteText.h"
#include "common/Progress.h"
#include "common/Rounding.h"
#include "db/Connection.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace qmz3::exchange {

using namespace Qt::StringLiterals;

namespace {

// The sheet counters of one kind: the current sheet's key, its last row and the running count of
// headers and rows (the ＳＥＱ numbers).
struct SheetCounter
{
    qint64 key = 0;
    qint64 row = 0;
    qint64 seq = 0;
};

// Where a card stands in its file, for the messages.
QString cardPlace(const QString &path, const QString &unit, qint64 number, const Card &card)
{
    return QFileInfo(path).fileName() + u" の"_s + unit + QString::number(number) + u"（"_s +
           common::fromCp932(card.type()) + u"カード）"_s;
}

// A card whose bytes are no Shift-JIS reads with "?" in their place.
bool readsWhole(const Card &card)
{
    return common::toCp932(common::fromCp932(card.bytes())) == card.bytes();
}

// Writes the C1 and C9 cards of both readers with their counters.
class SheetDispatch
{
public:
    SheetDispatch(CardWriter &writer, CardSource source, CardImportResult &result)
        : m_writer(writer)
        , m_source(source)
        , m_result(result)
    {
    }

    CardSheetMode mode = CardSheetMode::None;

    bool header(const Card &card)
    {
        mode = card.blank(3, 7) ? CardSheetMode::TakeOff : CardSheetMode::ReferenceList;
        if (mode == CardSheetMode::TakeOff) {
            ++m_c.key;
            m_c.row = 0;
            ++m_c.seq;
            m_result.takeOffSheets = int(m_c.key);
            return m_writer.C1(m_c.key, m_c.seq, card);
        }
        ++m_d.key;
        m_d.row = 0;
        ++m_d.seq;
        m_result.referenceLists = int(m_d.key);
        return m_writer.D1(m_d.key, m_d.seq, card);
    }
    // A take-off header of blank fields, for rows that come before any header.
    bool blankTakeOffHeader()
    {
        QByteArray bytes(Card::Columns, ' ');
        bytes[Card::Columns - 1] = 'X';
        ++m_c.key;
        m_c.row = 0;
        ++m_c.seq;
        m_result.takeOffSheets = int(m_c.key);
        return m_writer.C1(m_c.key, m_c.seq, Card(bytes));
    }
    bool row(const Card &card)
    {
        ++m_result.rows;
        if (mode == CardSheetMode::TakeOff) {
            ++m_c.row;
            ++m_c.seq;
            return m_writer.C9(m_source, CardSheet::TakeOff, m_c.key, m_c.row, m_c.seq, card);
        }
        ++m_d.row;
        ++m_d.seq;
        return m_writer.C9(m_source, CardSheet::ReferenceList, m_d.key, m_d.row, m_d.seq, card);
    }

private:
    CardWriter &m_writer;
    CardSource m_source;
    CardImportResult &m_result;
    SheetCounter m_c;
    SheetCounter m_d;
};

// The import's end: committed when it succeeded, rolled back otherwise.
void finish(db::Transaction &tx, db::Connection &cn, CardImportResult &result)
{
    if (result.ok && !tx.commit()) {
        result.ok = false;
        result.error = db::failureText(u"新しい物件への書き込みを確定できませんでした。"_s, cn);
    }
    if (!result.ok) {
        tx.rollback();
    }
}

bool openProject(const QString &workFile, db::Connection &cn, CardImportResult &result)
{
    if (!cn.open(workFile)) {
        result.error = db::failureText(workFile + u" を開けませんでした。"_s, cn);
        return false;
    }
    return true;
}

} // namespace

QList<Card> splitRecord(const QByteArray &record)
{
    QList<Card> cards;
    for (int k = 0; k < 16; ++k) {
        const QByteArray type = record.mid(9 + 80 * k, 2);
        const QByteArray body = record.mid(11 + 80 * k, 78);
        if (body.count(' ') == body.size()) {
            continue;
        }
        cards.append(Card(type + body));
    }
    return cards;
}

CardImportResult OcrConv(const QString &path, const QString &workFile)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CardImportResult result;
        result.error = path + u" を読めませんでした。"_s;
        return result;
    }
    return OcrConv(file, path, workFile);
}

CardImportResult OcrConv(QIODevice &file, const QString &path, const QString &workFile)
{
    CardImportResult result;
    common::Progress &progress = common::progress();
    // The whole file is read before anything is written: a read that fails partway is told, and
    // never taken for the end of the cards.
    const QByteArray content = file.readAll();
    const auto *device = qobject_cast<const QFileDevice *>(&file);
    if ((device && device->error() != QFileDevice::NoError) ||
        (!file.isSequential() && content.size() != file.size())) {
        result.error = path + u" を読めませんでした。"_s;
        return result;
    }
    const std::int32_t maximum =
        std::int32_t(common::RoundByMode(double(file.size()) / 80.0, 0, 0).truncated());
    // Cleared before the start lets events run, so that a cancel given then counts.
    progress.CancelFlag = 0;
    progress.M_Start(u"ＯＣＲ データ変換中"_s, QString(), maximum, 0);

    db::Connection cn;
    if (!openProject(workFile, cn, result)) {
        progress.M_End();
        return result;
    }
    CardWriter writer(cn, QString());
    db::Transaction tx(cn);
    if (!writer.open() || !tx.isActive()) {
        result.error = writer.error().isEmpty() ? db::failureText(workFile + u" に書き込めません。"_s, cn) : writer.error();
        progress.M_End();
        return result;
    }
    SheetDispatch sheets(writer, CardSource::Ocr, result);
    sheets.mode = CardSheetMode::TakeOff;
    bool anyTaken = false;
    qint64 lineNo = 0;
    result.ok = true;
    for (qsizetype at = 0; at < content.size();) {
        const qsizetype end = content.indexOf('\n', at);
        QByteArray line = content.mid(at, end < 0 ? -1 : end - at + 1);
        at = end < 0 ? content.size() : end + 1;
        if (line.endsWith('\n')) {
            line.chop(1);
        }
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        const Card card(line);
        progress.processEvents();
        if (progress.CancelFlag == 1) {
            result.ok = false;
            result.cancelled = true;
            break;
        }
        ++lineNo;
        progress.M_Dsp(QString(), std::int32_t(std::min<qint64>(lineNo, INT32_MAX)));
        const QByteArray type = card.type();
        const bool header = type == "C1" && card.text(47) != u"X"_s;
        const bool row = type == "C9" && card.text(62) != u"X"_s;
        if ((!header && !row) || card.text(80) == u"X"_s || card.blank(3, 80)) {
            continue;
        }
        const QString place = cardPlace(path, u"行"_s, lineNo, card);
        if (line.size() < Card::Columns) {
            result.notices << place + u": "_s + QString::number(line.size()) +
                                  u"桁しかないため、残りの桁を空白として読みました。"_s;
        } else if (line.size() > Card::Columns && line.mid(Card::Columns).count(' ') != line.size() - Card::Columns) {
            result.notices << place + u": 80桁を超える部分を読み捨てました。"_s;
        }
        if (!readsWhole(card)) {
            result.notices << place + u": シフトJISとして読めない文字を「?」として読みました。"_s;
        }
        bool written = true;
        if (row && !anyTaken) {
            written = sheets.blankTakeOffHeader();
        }
        anyTaken = true;
        written = written && (header ? sheets.header(card) : sheets.row(card));
        if (!written) {
            result.ok = false;
            result.error = place + u"\n"_s + writer.error();
            break;
        }
    }
    finish(tx, cn, result);
    writer.close();
    cn.close();
    progress.M_End();
    return result;
}

CardImportResult BtrConv(const QString &path, BtrieveFile &file, const QString &workFile, const QString &mstDir)
{
    CardImportResult result;
    common::Progress &progress = common::progress();
    progress.CancelFlag = 0;
    progress.M_Start(u"ＱＭＺＰＣ データ変換中"_s, QString(), 100, 0);
    // The progress estimate: about one record per 2048 bytes of the file.
    const qint64 length = QFileInfo(path).size();
    const double estimate = length < 1 ? 1.0 : std::max(1.0, std::nearbyint(double(length) / 2048.0));

    db::Connection cn;
    if (!openProject(workFile, cn, result)) {
        progress.M_End();
        return result;
    }
    CardWriter writer(cn, mstDir);
    db::Transaction tx(cn);
    if (!writer.open() || !tx.isActive()) {
        result.error = writer.error().isEmpty() ? db::failureText(workFile + u" に書き込めません。"_s, cn) : writer.error();
        progress.M_End();
        return result;
    }
    // Every import starts a sheet afresh: rows before the first header of this file never join the
    // sheet kind of an earlier import.
    SheetDispatch sheets(writer, CardSource::Ver20, result);
    const auto status = [](const char16_t *text, int code) { return QString::fromUtf16(text) + QString::number(code); };

    const int opened = file.open(path);
    if (opened != 0) {
        result.error = status(u"Error Opening file! ", opened);
    } else {
        QByteArray record;
        int got = file.getFirst(record);
        const char16_t *call = u"Error on BGETFIRST. ";
        qint64 k = 0;
        for (;;) {
            if (got != 0) {
                result.error = status(call, got);
                break;
            }
            ++k;
            const QString recordPlace = QFileInfo(path).fileName() + u" のレコード"_s + QString::number(k);
            if (record.size() != BtrieveFile::RecordLength) {
                result.error = recordPlace + u" の長さが"_s + QString::number(record.size()) +
                               u"バイトで、1300バイトではありません。"_s;
                break;
            }
            bool written = true;
            int cardNo = 0;
            for (const Card &card : splitRecord(record)) {
                ++cardNo;
                const QByteArray type = card.type();
                if (type == "A1") {
                    written = writer.A1(card);
                } else if (type == "A2") {
                    written = writer.A2(card);
                } else if (type == "A3") {
                    writer.A3(card);
                } else if (type == "A4") {
                    written = writer.A4(card);
                } else if (type == "A5") {
                    written = writer.A5(card);
                } else if (type == "A6") {
                    written = writer.A6(card);
                } else if (type == "A7") {
                    written = writer.A7(card);
                } else if (type == "A8") {
                    written = writer.A8(card);
                } else if (type == "A9") {
                    written = writer.A9(card);
                } else if (type == "B1") {
                    written = writer.B1(card);
                } else if (type == "C1") {
                    written = sheets.header(card);
                } else if (type == "C9") {
                    if (sheets.mode == CardSheetMode::None) {
                        result.notices << recordPlace + u" のカード"_s + QString::number(cardNo) +
                                              u"（C9カード）: C1カードより前にあるため、見出しのない行として読みました。"_s;
                    }
                    written = sheets.row(card);
                }
                if (!written) {
                    result.error = recordPlace + u" のカード"_s + QString::number(cardNo) + u"（"_s +
                                   common::fromCp932(type) + u"カード）\n"_s + writer.error();
                    break;
                }
                if (!readsWhole(card)) {
                    result.notices << recordPlace + u" のカード"_s + QString::number(cardNo) +
                                          u": シフトJISとして読めない文字を「?」として読みました。"_s;
                }
            }
            if (!written) {
                break;
            }
            progress.processEvents();
            if (progress.CancelFlag == 1) {
                result.cancelled = true;
                break;
            }
            const double percent = std::nearbyint(double(k + 1) * 100.0 / estimate);
            if (percent <= 100) {
                progress.M_Dsp(QString(), std::int32_t(percent));
            }
            got = file.getNext(record);
            call = u"Error on BGETNEXT. ";
            if (got == BtrieveFile::EndOfFile) {
                if (writer.CnvSumiSize() && writer.CnvDefaults()) {
                    result.ok = true;
                } else {
                    result.error = QFileInfo(path).fileName() + u" の最後の処理\n"_s + writer.error();
                }
                break;
            }
        }
    }
    // Reset and stop follow every open attempt, also a failed one.
    QStringList closing;
    if (const int r = file.reset(); r != 0) {
        closing << status(u"Error on B-Reset! ", r);
    }
    if (const int s = file.stop(); s != 0) {
        closing << status(u"Error on B-Stop! ", s);
    }
    if (!closing.isEmpty()) {
        if (result.ok) {
            result.notices << closing;
        } else {
            result.error += (result.error.isEmpty() ? QString() : u"\n"_s) + closing.join(u'\n');
        }
    }
    finish(tx, cn, result);
    writer.close();
    cn.close();
    progress.M_End();
    return result;
}

} // namespace qmz3::exchange
