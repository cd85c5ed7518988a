#include "print/PageModel.h"

#include "print/PageDocument.h"

#include <QLineF>

#include <QRectF>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace qmz3::print {

const PageText *PageModel::find(const QString &text) const
{
    for (const PageText &t : texts) {
        if (t.text == text) {
            return &t;
        }
    }
    return nullptr;
}

QStringList PageModel::lineAt(int y) const
{
    std::vector<const PageText *> on;
    for (const PageText &t : texts) {
        if (t.y == y) {
            on.push_back(&t);
        }
    }
    std::stable_sort(on.begin(), on.end(), [](auto *a, auto *b) { return a->x < b->x; });
    QStringList out;
    for (const PageText *t : on) {
        out << t->text;
    }
    return out;
}

QStringList PageModel::allTexts() const
{
    std::vector<const PageText *> all;
    for (const PageText &t : texts) {
        all.push_back(&t);
    }
    std::stable_sort(all.begin(), all.end(),
                     [](auto *a, auto *b) { return a->y != b->y ? a->y < b->y : a->x < b->x; });
    QStringList out;
    for (const PageText *t : all) {
        out << t->text;
    }
    return out;
}

PageModel pageModel(const PageDocument &pages, int index)
{
    PageModel model;
    model.printedNumber = pages.printedNumber(index);
    for (const PageItem &item : pages.items(index)) {
        switch (item.kind) {
        case PageItemKind::Text:
        case PageItemKind::CheckBox:
            if (!item.text.isEmpty()) {
                model.texts.push_back({item.text, item.x, item.y, item.width, item.height});
            }
            if (item.kind == PageItemKind::CheckBox) {
                model.shapes.push_back({true, item.x, item.y, item.width, item.height});
            }
            break;
        case PageItemKind::Line:
            model.shapes.push_back({false, item.x, item.y, item.width, item.height});
            break;
        case PageItemKind::Box:
        case PageItemKind::FilledBox:
            model.shapes.push_back({true, item.x, item.y, item.width, item.height});
            break;
        }
    }
    return model;
}

std::vector<PageModel> pageModels(const PageDocument &pages)
{
    std::vector<PageModel> models;
    models.reserve(std::size_t(pages.pageCount()));
    for (int i = 0; i < pages.pageCount(); ++i) {
        models.push_back(pageModel(pages, i));
    }
    return models;
}

namespace {

// A text as drawing puts its ink on the page: the field it was given and the span of its glyphs.
struct Ink
{
    QString text;
    QRectF field;
    QRectF ink;
};

Ink inkOf(const PageItem &item)
{
    // As the renderer places it: aligned inside the field when it fits, from the left when not.
    const double full = textWidth(item.font, item.text);
    double x = item.x;
    if (item.align != TextAlign::Left && full <= item.width) {
        x += item.align == TextAlign::Right ? item.width - full : (item.width - full) / 2;
    }
    const QString trimmed = item.text.trimmed();
    const qsizetype lead = item.text.indexOf(trimmed);
    const double start = x + (lead > 0 ? textWidth(item.font, item.text.left(lead)) : 0);
    const double end = x + textWidth(item.font, item.text.left(lead + trimmed.size()));
    const int em = textHeight(item.font);
    return {item.text, QRectF(item.x, item.y, item.width, std::max(item.height, em)),
            QRectF(start, item.y, end - start, em)};
}

QString quoted(const QString &text)
{
    return u'「' + text.trimmed() + u'」';
}

} // namespace

QStringList layoutFaults(const PageDocument &pages, int index)
{
    constexpr double Slack = 1; // twips of rounding
    const std::vector<PageItem> items = pages.items(index);
    std::vector<Ink> texts;
    std::vector<QLineF> rules;
    QRectF frame;
    for (const PageItem &item : items) {
        switch (item.kind) {
        case PageItemKind::Text:
            if (!item.text.trimmed().isEmpty()) {
                texts.push_back(inkOf(item));
            }
            break;
        case PageItemKind::Line:
            rules.emplace_back(item.x, item.y, item.x + item.width, item.y + item.height);
            break;
        case PageItemKind::Box: {
            const QRectF r(item.x, item.y, item.width, item.height);
            rules.emplace_back(r.topLeft(), r.bottomLeft());
            rules.emplace_back(r.topRight(), r.bottomRight());
            rules.emplace_back(r.topLeft(), r.topRight());
            rules.emplace_back(r.bottomLeft(), r.bottomRight());
            break;
        }
        case PageItemKind::FilledBox:
        case PageItemKind::CheckBox:
            break;
        }
    }
    // The frame: a box or ruled rectangle that spans most of the paper, made of the longest
    // horizontal and the longest vertical rule.
    QLineF across, down;
    for (const QLineF &rule : rules) {
        const bool vertical = std::abs(rule.dx()) < Slack;
        const bool horizontal = std::abs(rule.dy()) < Slack;
        if (horizontal && rule.length() > across.length()) {
            across = rule;
        } else if (vertical && rule.length() > down.length()) {
            down = rule;
        }
    }
    if (across.length() * 2 > pages.paperWidth(index) && down.length() * 2 > pages.paperHeight(index)) {
        frame = QRectF(QPointF(std::min(across.x1(), across.x2()), std::min(down.y1(), down.y2())),
                       QPointF(std::max(across.x1(), across.x2()), std::max(down.y1(), down.y2())));
    }
    QStringList faults;
    const QRectF inner = frame.adjusted(-Slack, -Slack, Slack, Slack);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Ink &t = texts[i];
        if (t.field.width() > 0 &&
            (t.ink.right() > t.field.right() + Slack || t.ink.left() < t.field.left() - Slack)) {
            faults << quoted(t.text) + u" is %1 twips wide in a field of %2"_s.arg(qRound(t.ink.width()))
                                           .arg(qRound(t.field.width()));
        }
        if (!frame.isEmpty() && t.ink.intersects(inner) && !inner.contains(t.ink)) {
            faults << quoted(t.text) + u" crosses the frame"_s;
        }
        const QRectF core = t.ink.adjusted(Slack, Slack, -Slack, -Slack);
        for (const QLineF &rule : rules) {
            const QRectF span = QRectF(rule.p1(), rule.p2()).normalized();
            const bool vertical = span.width() < Slack;
            const bool horizontal = span.height() < Slack;
            if ((vertical && span.left() > core.left() && span.left() < core.right() &&
                 span.top() < core.bottom() && span.bottom() > core.top()) ||
                (horizontal && span.top() > core.top() && span.top() < core.bottom() &&
                 span.left() < core.right() && span.right() > core.left())) {
                faults << quoted(t.text) + u" is crossed by a line at (%1, %2)"_s.arg(qRound(span.left()))
                                               .arg(qRound(span.top()));
                break;
            }
        }
        // Texts of two fields on one line keep a quarter of a character apart, or they read as one
        // ("2790.00錆止め２").
        const double gap = t.ink.height() / 4;
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (core.adjusted(-gap, 0, gap, 0)
                    .intersects(texts[j].ink.adjusted(Slack, Slack, -Slack, -Slack))) {
                faults << quoted(t.text) + u" runs into "_s + quoted(texts[j].text);
            }
        }
    }
    // Rules and boxes that start inside the frame stay inside it.
    for (const QLineF &rule : rules) {
        const QRectF span = QRectF(rule.p1(), rule.p2()).normalized();
        if (!frame.isEmpty() && inner.contains(span.topLeft()) && !inner.contains(span.bottomRight())) {
            faults << u"a line from (%1, %2) to (%3, %4) leaves the frame"_s.arg(qRound(span.left()))
                          .arg(qRound(span.top()))
                          .arg(qRound(span.right()))
                          .arg(qRound(span.bottom()));
        }
    }
    return faults;
}

} // namespace qmz3::print
