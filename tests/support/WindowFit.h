#pragma once

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>

namespace qmz3::test {

// Whether a window shows every caption in full: the texts of its visible labels, buttons, check
// boxes, radio buttons, group titles and grid headings that are wider than the room their
// control has on screen (its own width, or less where a parent cuts it off), measured with the
// control's font metrics. Every page of a tab widget is looked at. One line per cut text.
namespace windowfit {

inline int textWidth(const QFontMetrics &fm, const QString &text)
{
    return fm.size(Qt::TextShowMnemonic, text).width();
}

// The room a control has: its width as far as its parents let it show.
inline int room(const QWidget *w)
{
    const QRect shown = w->visibleRegion().boundingRect();
    return shown.isEmpty() ? w->width() : std::min(w->width(), shown.right() + 1 - std::max(0, shown.left()));
}

inline QString describe(const QWidget *w, const QString &text, int needed, int has)
{
    return QStringLiteral("%1 %2 「%3」 needs %4 px, has %5")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text.simplified())
        .arg(needed)
        .arg(has);
}

inline void headerCuts(const QTableView *table, const QHeaderView *header, QStringList &cuts)
{
    if (!header->isVisible() || !table->model()) {
        return;
    }
    const QFontMetrics fm = header->fontMetrics();
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const bool across = header->orientation() == Qt::Horizontal;
    const bool scrolls = (across ? table->horizontalScrollBarPolicy() : table->verticalScrollBarPolicy()) !=
                         Qt::ScrollBarAlwaysOff;
    const int extent = across ? header->viewport()->width() : header->viewport()->height();
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) {
            continue;
        }
        const QString text = table->model()->headerData(i, header->orientation()).toString();
        const int size = header->sectionSize(i);
        // A heading of one row is as wide as its widest line; a vertical one is one line high.
        const int needed = across ? textWidth(fm, text) + margin : 0;
        if (across && !text.isEmpty() && needed > size) {
            cuts << describe(header, text, needed, size);
        }
        if (!across && !text.isEmpty() && textWidth(fm, text) + margin > header->width()) {
            cuts << describe(header, text, textWidth(fm, text) + margin, header->width());
        }
        const int end = header->sectionViewportPosition(i) + size;
        if (!scrolls && end > extent) {
            cuts << describe(header, text, end, extent) + QStringLiteral(" (out of the grid, no scroll bar)");
        }
    }
}

inline void visibleCuts(QWidget *window, QStringList &cuts)
{
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != window->window()) {
            continue;
        }
        const QFontMetrics fm = w->fontMetrics();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text())) {
                continue;
            }
            const int needed =
                textWidth(fm, label->text()) + 2 * label->margin() + std::max(0, label->indent());
            const int has = std::min(label->contentsRect().width(), room(label));
            if (needed > has) {
                cuts << describe(label, label->text(), needed, has);
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->text().isEmpty()) {
                continue;
            }
            int needed = 0;
            int has = room(button);
            if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
                needed = button->sizeHint().width();
            } else if (qobject_cast<QPushButton *>(button)) {
                // The caption has the button's contents, inside its frame.
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                const QRect contents =
                    button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                needed = textWidth(fm, button->text());
                has -= button->width() - contents.width();
            } else {
                continue;
            }
            if (needed > has) {
                cuts << describe(button, button->text(), needed, has);
            }
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            if (!box->title().isEmpty() && textWidth(fm, box->title()) + 16 > room(box)) {
                cuts << describe(box, box->title(), textWidth(fm, box->title()) + 16, room(box));
            }
        } else if (auto *table = qobject_cast<QTableView *>(w)) {
            headerCuts(table, table->horizontalHeader(), cuts);
            headerCuts(table, table->verticalHeader(), cuts);
        }
    }
}

} // namespace windowfit

inline QStringList cutCaptions(QWidget *window)
{
    QStringList cuts;
    windowfit::visibleCuts(window, cuts);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible()) {
            continue;
        }
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == current) {
                continue;
            }
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            QStringList page;
            windowfit::visibleCuts(tabs->widget(i), page);
            for (const QString &cut : page) {
                if (!cuts.contains(cut)) {
                    cuts << cut;
                }
            }
        }
        tabs->setCurrentIndex(current);
    }
    return cuts;
}

// Whether the window, frame included, fits the screen it is on.
inline bool fitsScreen(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen) {
        return true;
    }
    const QSize available = screen->availableGeometry().size();
    const QSize size = window->frameGeometry().size();
    return size.width() <= available.width() && size.height() <= available.height();
}

} // namespace qmz3::test
