#pragma once

#include "print/PageGeometry.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace qmz3::print {

// Layouts are measured in twips (1/1440 inch; 20 twips to the point), as the report layouts of the
// program are drawn. Pages keep twips too, so they can be drawn again at any scale.
constexpr int TwipsPerInch = 1440;
constexpr int TwipsPerPoint = 20;

// A font as a layout names it. Families the layouts name ("ＭＳ 明朝", "ＭＳ ゴシック") are mapped to
// installed Japanese fonts when drawn (resolvedFamily).
struct ReportFont
{
    QString family = QStringLiteral("ＭＳ 明朝");
    int pointSize10 = 90; // tenths of a point
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const ReportFont &, const ReportFont &) = default;
};

// Every font used by any page gets one id for the whole process, so display lists of different
// reports share them and a page can be appended to another document as it is.
std::uint16_t fontId(const ReportFont &font);
const ReportFont &fontById(std::uint16_t id);

// The installed family that stands for a layout's family: fixed-pitch Mincho (IPA明朝) for the Mincho
// families, Noto Sans CJK JP for the Gothic ones; families that are installed stay as they are.
QString resolvedFamily(const QString &family);

enum class ControlKind : std::uint8_t { Label, Field, Line, Box, CheckBox };
enum class TextAlign : std::uint8_t { Left, Center, Right };

// One control of a section. Geometry in twips from the section's top left corner; a line runs from
// (left, top) to (left + width, top + height). Drivers change text, position and visibility per line;
// keep a pointer to a control found once by name rather than looking it up for every line.
class ReportControl
{
public:
    ReportControl(ControlKind kind, const QString &name) : m_name(name), m_kind(kind) {}

    const QString &name() const { return m_name; }
    ControlKind kind() const { return m_kind; }

    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    [[nodiscard]] bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    [[nodiscard]] bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

    int left() const { return m_left; }
    int top() const { return m_top; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    void setLeft(int left) { m_left = left; }
    void setWidth(int width) { m_width = width; }
    void setHeight(int height) { m_height = height; }
    void setGeometry(int left, int top, int width, int height)
    {
        m_left = left;
        m_top = top;
        m_width = width;
        m_height = height;
    }

    std::uint16_t font() const { return m_font; }
    void setFont(const ReportFont &font) { m_font = fontId(font); }
    TextAlign alignment() const { return m_align; }
    void setAlignment(TextAlign align) { m_align = align; }
    // Pen width of lines and box borders, in twips (0: a hairline).
    int lineWidth() const { return m_lineWidth; }
    void setLineWidth(int twips) { m_lineWidth = twips; }

private:
    QString m_name;
    QString m_text;
    ControlKind m_kind;
    TextAlign m_align = TextAlign::Left;
    bool m_visible = true;
    bool m_checked = false;
    std::uint16_t m_font = 0;
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    int m_lineWidth = 0;
};

enum class SectionKind : std::uint8_t {
    ReportHeader,
    PageHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    PageFooter,
    ReportFooter,
};

// The new-page setting of a section, with the values the layouts store: a page ends before the
// section, after it, or both. "After" only takes effect when something follows.
enum class NewPage : std::uint8_t { None = 0, Before = 1, After = 2, BeforeAfter = 3 };

class ReportSection
{
public:
    ReportSection(SectionKind kind, const QString &name, int height)
        : m_name(name), m_kind(kind), m_height(height)
    {}

    SectionKind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    int height() const { return m_height; }
    void setHeight(int twips) { m_height = twips; }
    [[nodiscard]] bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    NewPage newPage() const { return m_newPage; }
    void setNewPage(NewPage newPage) { m_newPage = newPage; }
    // A group header shown again at the top of every page its group continues on.
    [[nodiscard]] bool repeatsOnEachPage() const { return m_repeat; }
    void setRepeatsOnEachPage(bool repeat) { m_repeat = repeat; }

    ReportControl &addLabel(const QString &name, int left, int top, int width, int height,
                            const QString &text, const ReportFont &font = {},
                            TextAlign align = TextAlign::Left);
    ReportControl &addField(const QString &name, int left, int top, int width, int height,
                            const ReportFont &font = {}, TextAlign align = TextAlign::Left);
    ReportControl &addLine(const QString &name, int x1, int y1, int x2, int y2, int lineWidth = 0);
    ReportControl &addBox(const QString &name, int left, int top, int width, int height, int lineWidth = 0);
    ReportControl &addCheckBox(const QString &name, int left, int top, int width, int height,
                               const QString &caption, const ReportFont &font = {});

    const std::deque<ReportControl> &controls() const { return m_controls; }
    std::deque<ReportControl> &controls() { return m_controls; }

private:
    friend class ReportLayout;
    ReportControl &add(ReportControl control);

    QString m_name;
    SectionKind m_kind;
    int m_height;
    bool m_visible = true;
    bool m_repeat = false;
    NewPage m_newPage = NewPage::None;
    std::deque<ReportControl> m_controls; // stable addresses: drivers keep pointers
    class ReportLayout *m_layout = nullptr;
};

// A report layout: the paper, the margins and the sections with their controls. All layouts of the
// program are A4 landscape; the print width is centred on the sheet.
class ReportLayout
{
public:
    ReportLayout();
    ReportLayout(const ReportLayout &) = delete;
    ReportLayout &operator=(const ReportLayout &) = delete;

    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    int paperWidth() const { return m_paperWidth; }
    int paperHeight() const { return m_paperHeight; }
    void setPaperSize(int widthTwips, int heightTwips);

    int printWidth() const { return m_printWidth; }
    void setPrintWidth(int twips) { m_printWidth = twips; }
    // The paper and the print width of a report's page.
    void setGeometry(const PageGeometry &page)
    {
        setPaperSize(page.paperWidth, page.paperHeight);
        setPrintWidth(page.printWidth);
    }
    int leftMargin() const { return m_leftMargin; }
    int topMargin() const { return m_topMargin; }
    int bottomMargin() const { return m_bottomMargin; }
    void setTopMargin(int twips) { m_topMargin = twips; }
    void setBottomMargin(int twips) { m_bottomMargin = twips; }
    // Left margin = right margin = (paper width − print width) / 2.
    void centreHorizontally();

    // The section of a kind, made (empty, of the given height) when the layout has none yet.
    ReportSection &section(SectionKind kind, int height = 0);
    ReportSection *findSection(SectionKind kind);
    const ReportSection *findSection(SectionKind kind) const;

    // A control of any section by its name; the first one when names repeat. control() expects it
    // to exist (a missing name is a fault of the layout and aborts in debug builds).
    ReportControl *findControl(const QString &name) const;
    ReportControl &control(const QString &name) const;

private:
    friend class ReportSection;
    QString m_title;
    int m_paperWidth = A4LongTwips;
    int m_paperHeight = A4ShortTwips;
    int m_printWidth = 0;
    int m_leftMargin = 0, m_rightMargin = 0, m_topMargin = 1133, m_bottomMargin = 822;
    std::vector<std::unique_ptr<ReportSection>> m_sections;
    QHash<QString, ReportControl *> m_byName;
};

} // namespace qmz3::print
