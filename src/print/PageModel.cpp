#include "print/PageModel.h"

#include "print/PageDocument.h"

#include <algorithm>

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

} // namespace qmz3::print
