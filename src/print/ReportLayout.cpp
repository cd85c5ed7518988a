#include "print/ReportLayout.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qmz3::print {

namespace {

std::vector<ReportFont> &fontTable()
{
    static std::vector<ReportFont> fonts{ReportFont{}};
    return fonts;
}

bool isInstalled(const QString &family)
{
    return QFontDatabase::hasFamily(family);
}

} // namespace

std::uint16_t fontId(const ReportFont &font)
{
    std::vector<ReportFont> &fonts = fontTable();
    const auto it = std::find(fonts.begin(), fonts.end(), font);
    if (it != fonts.end()) {
        return std::uint16_t(it - fonts.begin());
    }
    fonts.push_back(font);
    return std::uint16_t(fonts.size() - 1);
}

const ReportFont &fontById(std::uint16_t id)
{
    const std::vector<ReportFont> &fonts = fontTable();
    return id < fonts.size() ? fonts[id] : fonts.front();
}

QString resolvedFamily(const QString &family)
{
    static QHash<QString, QString> cache;
    const auto hit = cache.constFind(family);
    if (hit != cache.constEnd()) {
        return *hit;
    }
    QString resolved = family;
    const bool gothic = family.contains(u"ゴシック"_s) || family.contains(u"Gothic"_s, Qt::CaseInsensitive);
    const bool mincho = family.contains(u"明朝"_s) || family.contains(u"Mincho"_s, Qt::CaseInsensitive);
    if (gothic || mincho || !isInstalled(family)) {
        // Fixed-pitch Mincho keeps the column layouts, which are measured in its fixed widths;
        // Noto stands in otherwise.
        const QStringList candidates =
            gothic ? QStringList{u"IPAGothic"_s, u"IPAゴシック"_s, u"Noto Sans CJK JP"_s}
                   : QStringList{u"IPAMincho"_s, u"IPA明朝"_s, u"Noto Serif CJK JP"_s, u"Noto Sans CJK JP"_s};
        for (const QString &candidate : candidates) {
            if (isInstalled(candidate)) {
                resolved = candidate;
                break;
            }
        }
    }
    cache.insert(family, resolved);
    return resolved;
}

ReportControl &ReportSection::add(ReportControl control)
{
    m_controls.push_back(std::move(control));
    ReportControl &added = m_controls.back();
    if (m_layout && !m_layout->m_byName.contains(added.name())) {
        m_layout->m_byName.insert(added.name(), &added);
    }
    return added;
}

ReportControl &ReportSection::addLabel(const QString &name, int left, int top, int width, int height,
                                       const QString &text, const ReportFont &font, TextAlign align)
{
    ReportControl c(ControlKind::Label, name);
    c.setGeometry(left, top, width, height);
    c.setText(text);
    c.setFont(font);
    c.setAlignment(align);
    return add(std::move(c));
}

ReportControl &ReportSection::addField(const QString &name, int left, int top, int width, int height,
                                       const ReportFont &font, TextAlign align)
{
    ReportControl c(ControlKind::Field, name);
    c.setGeometry(left, top, width, height);
    c.setFont(font);
    c.setAlignment(align);
    return add(std::move(c));
}

ReportControl &ReportSection::addLine(const QString &name, int x1, int y1, int x2, int y2, int lineWidth)
{
    ReportControl c(ControlKind::Line, name);
    c.setGeometry(x1, y1, x2 - x1, y2 - y1);
    c.setLineWidth(lineWidth);
    return add(std::move(c));
}

ReportControl &ReportSection::addBox(const QString &name, int left, int top, int width, int height,
                                     int lineWidth)
{
    ReportControl c(ControlKind::Box, name);
    c.setGeometry(left, top, width, height);
    c.setLineWidth(lineWidth);
    return add(std::move(c));
}

ReportControl &ReportSection::addCheckBox(const QString &name, int left, int top, int width, int height,
                                          const QString &caption, const ReportFont &font)
{
    ReportControl c(ControlKind::CheckBox, name);
    c.setGeometry(left, top, width, height);
    c.setText(caption);
    c.setFont(font);
    return add(std::move(c));
}

ReportLayout::ReportLayout() = default;

void ReportLayout::setPaperSize(int widthTwips, int heightTwips)
{
    m_paperWidth = widthTwips;
    m_paperHeight = heightTwips;
}

void ReportLayout::centreHorizontally()
{
    m_leftMargin = m_rightMargin = (m_paperWidth - m_printWidth) / 2;
}

ReportSection &ReportLayout::section(SectionKind kind, int height)
{
    if (ReportSection *found = findSection(kind)) {
        return *found;
    }
    static const char16_t *const names[] = {u"ReportHeader", u"PageHeader", u"GroupHeader1", u"Detail",
                                            u"GroupFooter1", u"PageFooter", u"ReportFooter"};
    auto section = std::make_unique<ReportSection>(kind, QString::fromUtf16(names[int(kind)]), height);
    section->m_layout = this;
    m_sections.push_back(std::move(section));
    return *m_sections.back();
}

ReportSection *ReportLayout::findSection(SectionKind kind)
{
    for (const auto &s : m_sections) {
        if (s->kind() == kind) {
            return s.get();
        }
    }
    return nullptr;
}

const ReportSection *ReportLayout::findSection(SectionKind kind) const
{
    return const_cast<ReportLayout *>(this)->findSection(kind);
}

ReportControl *ReportLayout::findControl(const QString &name) const
{
    return m_byName.value(name, nullptr);
}

ReportControl &ReportLayout::control(const QString &name) const
{
    ReportControl *found = findControl(name);
    Q_ASSERT_X(found, "ReportLayout::control", qPrintable(name));
    if (!found) {
        // A layout fault: give the driver a detached control rather than crash a release build.
        static ReportControl detached(ControlKind::Field, QString());
        return detached;
    }
    return *found;
}

} // namespace qmz3::print
