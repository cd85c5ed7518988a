#include "calc/SummaryContext.h"

#include "common/Dialogs.h"
#include "common/Progress.h"
#include "common/Rounding.h"

#include <cstdint>

namespace qmz3::calc {

using common::Currency;

SummaryContext::SummaryContext(db::Connection &project_, const SummaryLookups &lookups_,
                               const SummaryGroups &groups_, common::Progress &progress_,
                               common::Dialogs &dialogs_)
    : project(project_), lookups(lookups_), groups(groups_), progress(progress_), dialogs(dialogs_)
{}

SummaryContext::~SummaryContext() = default;

bool SummaryContext::cancelled() const
{
    return progress.CancelFlag == 1 || failed();
}

bool SummaryContext::nextRow(int &count)
{
    if (cancelled()) {
        return false;
    }
    ++count;
    progress.M_Dsp(QString(), count);
    progress.processEvents();
    return true;
}

SummaryTable &SummaryContext::table(SummaryKind kind, const QStringList &columns)
{
    auto &t = m_tables[toInt(kind)];
    if (!t) {
        t = std::make_shared<SummaryTable>(project, summaryKindInfo(kind).tableName(), columns);
        if (!t->isValid()) {
            fail(t->error());
        }
    }
    return *t;
}

bool SummaryContext::insert(SummaryTable &t)
{
    if (failed()) {
        return false;
    }
    if (!t.insert()) {
        fail(t.error());
        return false;
    }
    return true;
}

void SummaryContext::fail(const QString &error)
{
    if (m_error.isEmpty()) {
        m_error = error.isEmpty() ? QStringLiteral("?") : error;
    }
}

void SummaryContext::reportAxisMiss(SummaryKind kind, const QString &text, bool errorIcon)
{
    ++m_axisMisses;
    if (m_missShown.contains(toInt(kind))) {
        return;
    }
    m_missShown.insert(toInt(kind));
    if (errorIcon) {
        dialogs.error(text);
    } else {
        dialogs.message(text, QString(), common::Dialogs::Icon::None, common::Dialogs::Buttons::Ok,
                        common::Dialogs::Answer::Ok);
    }
}

namespace {

// Two codes as a short key, built without formatting.
QString codePair(int a, int b)
{
    QString key(4, Qt::Uninitialized);
    int i = 0;
    for (int v : {a, b}) {
        key[i++] = QChar(char16_t(std::uint32_t(v) >> 16));
        key[i++] = QChar(char16_t(std::uint32_t(v) & 0xFFFF));
    }
    return key;
}

} // namespace

QString taikaAxisKey(int code, int atsu)
{
    return codePair(code, atsu);
}

QString ultraAxisKey(const QString &zaisyu)
{
    return SummaryLookups::codeKey(zaisyu);
}

QString blankText(int width)
{
    return QString(width, u' ');
}

QString at2(int value)
{
    // Section and floor numbers are small: their texts are made once.
    static const QVector<QString> small = [] {
        QVector<QString> texts;
        for (int i = 0; i < 256; ++i) {
            texts << QString::number(i).rightJustified(2, u' ');
        }
        return texts;
    }();
    return value >= 0 && value < small.size() ? small[value] : QString::number(value).rightJustified(2, u' ');
}

Currency R(double value, int digits)
{
    return common::RoundByMode(value, digits, 0);
}

Currency R(Currency value, int digits)
{
    return common::RoundByMode(value, digits, 0);
}

double ratio(double x, double y)
{
    return y == 0.0 ? 0.0 : x / y;
}

} // namespace qmz3::calc
