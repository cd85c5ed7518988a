#include "print/XlsxWorkbook.h"
#include "print/XlsxDecimals.h"

#include "common/AtomicFile.h"
#include "common/FileSteps.h"
#include "common/Log.h"
#include "common/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace qmz3::print {

size_t qHash(const XlsxFormat &f, size_t seed)
{
    return qHashMulti(seed, f.fontName, f.fontSize, f.bold, f.numberFormat, int(f.align), f.shrink,
                      f.borderTop, f.borderBottom, f.borderLeft, f.borderRight);
}

namespace {

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

} // namespace

// --- sheet ---

void XlsxSheet::writeText(int row, int col, const QString &text, const XlsxFormat *format)
{
    lxw_format *f = format ? m_book.format(*format) : nullptr;
    const lxw_error e =
        text.isEmpty()
            ? (f ? worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(col), f) : LXW_NO_ERROR)
            : worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), utf8(text).constData(), f);
    m_book.noteError(e);
}

void XlsxSheet::writeNumber(int row, int col, double value, const XlsxFormat *format)
{
    const lxw_error e = worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), value,
                                               format ? m_book.format(*format) : nullptr);
    m_book.noteError(e);
}

void XlsxSheet::writeBlank(int row, int col, const XlsxFormat &format)
{
    m_book.noteError(worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(col), m_book.format(format)));
}

void XlsxSheet::mergeRange(int firstRow, int firstCol, int lastRow, int lastCol, const QString &text,
                           const XlsxFormat &format)
{
    m_book.noteError(worksheet_merge_range(m_sheet, lxw_row_t(firstRow), lxw_col_t(firstCol),
                                           lxw_row_t(lastRow), lxw_col_t(lastCol), utf8(text).constData(),
                                           m_book.format(format)));
}

void XlsxSheet::setColumnWidth(int firstCol, int lastCol, double width)
{
    worksheet_set_column(m_sheet, lxw_col_t(firstCol), lxw_col_t(lastCol), width, nullptr);
}

void XlsxSheet::setRowHeight(int row, double points)
{
    m_book.noteError(worksheet_set_row(m_sheet, lxw_row_t(row), points, nullptr));
}

void XlsxSheet::setA4Landscape()
{
    worksheet_set_paper(m_sheet, 9);
    worksheet_set_landscape(m_sheet);
}

void XlsxSheet::setMargins(double left, double right, double top, double bottom)
{
    worksheet_set_margins(m_sheet, left, right, top, bottom);
}

void XlsxSheet::fitToPagesWide(int wide)
{
    worksheet_fit_to_pages(m_sheet, std::uint16_t(wide), 0);
}

void XlsxSheet::setRowBreaks(const std::vector<int> &rowsBefore)
{
    // The library keeps the pointer until the workbook closes: the breaks live with the sheet.
    const auto kept = std::min(rowsBefore.size(), std::size_t(MaxRowBreaks));
    auto *breaks = new std::vector<lxw_row_t>(rowsBefore.begin(), rowsBefore.begin() + std::ptrdiff_t(kept));
    breaks->push_back(0);
    m_breaks.emplace_back(breaks);
    worksheet_set_h_pagebreaks(m_sheet, breaks->data());
}

void XlsxSheet::repeatRows(int firstRow, int lastRow)
{
    worksheet_repeat_rows(m_sheet, lxw_row_t(firstRow), lxw_row_t(lastRow));
}

// --- workbook ---

void XlsxWorkbook::noteError(int e)
{
    if (e != LXW_NO_ERROR && m_writeError.isEmpty()) {
        // The library's text is English: it goes to the log, the user reads the failure in Japanese.
        qCWarning(lcIo).noquote() << "workbook:" << lxw_strerror(lxw_error(e));
        m_writeError = u"ワークシートに書き込めません。（エラー番号 "_s + QString::number(e) + u"）"_s;
    }
}

XlsxWorkbook::XlsxWorkbook(const QString &targetPath) : m_target(targetPath) {}

XlsxWorkbook::~XlsxWorkbook()
{
    discard();
}

bool XlsxWorkbook::open(QString *error)
{
    discard();
    // The scratch file sits beside the file it replaces so that the final rename stays on one file
    // system; a link is written through to its file.
    if (!common::beginSave(m_target, &m_file, error)) {
        return false;
    }
    const QFileInfo target(m_file);
    const QString scratch = common::scratchPathFor(m_file);
    m_hold = common::createHeldFile(scratch, 0600);
    if (m_hold < 0) {
        const int errnum = errno;
        if (error) {
            *error = common::fileWriteReason(target.absolutePath(), errnum);
        }
        return false;
    }
    m_scratch = scratch;
    lxw_workbook_options options{};
    options.constant_memory = m_constantMemory ? LXW_TRUE : LXW_FALSE;
    // The library's own row files go beside the scratch workbook, not into a memory-backed /tmp.
    m_tmpdir = QFile::encodeName(target.absolutePath());
    options.tmpdir = m_constantMemory ? m_tmpdir.data() : nullptr;
    errno = 0;
    m_book = workbook_new_opt(QFile::encodeName(m_scratch).constData(), &options);
    if (!m_book) {
        const int errnum = errno;
        QFile::remove(m_scratch);
        m_scratch.clear();
        releaseHold();
        if (error) {
            *error = common::fileWriteReason(target.absolutePath(), errnum);
        }
        return false;
    }
    m_writeError.clear();
    m_firstSheetTaken = false;
    return true;
}

XlsxSheet &XlsxWorkbook::addSheet(const QString &name)
{
    lxw_worksheet *ws = workbook_add_worksheet(m_book, utf8(name).constData());
    if (!ws) {
        // A name Excel refuses (too long, a bracket, a repeat): the library picks one.
        if (m_writeError.isEmpty()) {
            m_writeError = u"ワークシート名が使えません: "_s + name;
        }
        ws = workbook_add_worksheet(m_book, nullptr);
    }
    m_sheets.push_back(std::unique_ptr<XlsxSheet>(new XlsxSheet(*this, ws, name)));
    return *m_sheets.back();
}

XlsxSheet &XlsxWorkbook::takeReportSheet(const QString &name)
{
    // The workbook's first sheet is "Sheet1" until a report takes it; the library cannot rename a
    // sheet, so the first one is only made when the first report names it.
    m_firstSheetTaken = true;
    return addSheet(name);
}

lxw_format *XlsxWorkbook::format(const XlsxFormat &f)
{
    const auto hit = m_formats.constFind(f);
    if (hit != m_formats.constEnd()) {
        return *hit;
    }
    lxw_format *format = workbook_add_format(m_book);
    const QByteArray font = utf8(f.fontName);
    format_set_font_name(format, font.constData());
    format_set_font_size(format, f.fontSize);
    if (f.bold) {
        format_set_bold(format);
    }
    if (!f.numberFormat.isEmpty()) {
        format_set_num_format(format, utf8(f.numberFormat).constData());
    }
    switch (f.align) {
    case XlsxFormat::Align::Left:
        format_set_align(format, LXW_ALIGN_LEFT);
        break;
    case XlsxFormat::Align::Center:
        format_set_align(format, LXW_ALIGN_CENTER);
        break;
    case XlsxFormat::Align::Right:
        format_set_align(format, LXW_ALIGN_RIGHT);
        break;
    case XlsxFormat::Align::General:
        break;
    }
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    if (f.shrink) {
        format_set_shrink(format);
    }
    if (f.borderTop) {
        format_set_top(format, LXW_BORDER_THIN);
    }
    if (f.borderBottom) {
        format_set_bottom(format, LXW_BORDER_THIN);
    }
    if (f.borderLeft) {
        format_set_left(format, LXW_BORDER_THIN);
    }
    if (f.borderRight) {
        format_set_right(format, LXW_BORDER_THIN);
    }
    m_formats.insert(f, format);
    return format;
}

bool XlsxWorkbook::commit(QString *error)
{
    if (!m_book) {
        if (error) {
            *error = u"ワークブックが開いていません。"_s;
        }
        return false;
    }
    if (m_sheets.empty()) {
        addSheet(u"Sheet1"_s);
    }
    if (m_sheets.front()) {
        worksheet_activate(m_sheets.front()->handle());
    }
    errno = 0;
    const lxw_error closed = workbook_close(m_book);
    m_book = nullptr;
    m_sheets.clear();
    m_formats.clear();
    QString failure = m_writeError;
    const QString folder = QFileInfo(m_file).absolutePath();
    if (closed != LXW_NO_ERROR) {
        failure = common::fileWriteReason(folder, errno);
    }
    // Each cell then holds the figure as the report prints it, not its 16-digit binary neighbour.
    // The rewrite goes to a scratch file of the target's own (the next save of the workbook finds
    // it when a kill leaves it) and takes the target's place; the library's file then goes.
    bool rewritten = false;
    if (failure.isEmpty()) {
        common::SaveFile out(m_file);
        QString why;
        if (!out.create(&why)) {
            failure = why;
        } else {
            switch (shortenWorkbookNumbers(m_scratch, out, &why)) {
            case Shortened::Written:
                rewritten = true;
                if (!out.commit(&why)) {
                    failure = why;
                }
                break;
            case Shortened::AsWritten:
                out.cancel();
                break;
            case Shortened::Failed:
                failure = why;
                break;
            }
        }
    }
    // The scratch file was made private; the workbook gets the rights of the file it replaces, or
    // those of any new file.
    if (failure.isEmpty() && !rewritten) {
        struct stat existing
        {
        };
        mode_t mode;
        if (::stat(QFile::encodeName(m_file).constData(), &existing) == 0) {
            mode = existing.st_mode & 07777;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::chmod(QFile::encodeName(m_scratch).constData(), mode);
    }
    // rename(2) replaces the target in one step: the user's file is either the old or the new one.
    // It is synced first: a disk that fills at the last moment fails here, not after the rename.
    if (failure.isEmpty() && !rewritten) {
        const QString scratch = m_scratch;
        m_scratch.clear(); // removed on failure
        QString why;
        if (!common::replaceWithScratch(scratch, m_file, &why)) {
            failure = why;
        }
    }
    if (!failure.isEmpty()) {
        if (!m_scratch.isEmpty()) {
            QFile::remove(m_scratch);
            m_scratch.clear();
        }
        releaseHold();
        if (error) {
            *error = failure;
        }
        return false;
    }
    if (!m_scratch.isEmpty()) {
        // The workbook is in place: a library file left behind is what the next save removes.
        (void)common::removeFile(m_scratch);
        m_scratch.clear();
    }
    releaseHold();
    return true;
}

void XlsxWorkbook::discard()
{
    if (m_book) {
        // The library has no way to drop a workbook unwritten: close it into the scratch file,
        // which goes right after.
        workbook_close(m_book);
        m_book = nullptr;
    }
    m_sheets.clear();
    m_formats.clear();
    if (!m_scratch.isEmpty()) {
        QFile::remove(m_scratch);
        m_scratch.clear();
    }
    releaseHold();
}

void XlsxWorkbook::releaseHold()
{
    if (m_hold >= 0) {
        ::close(m_hold);
        m_hold = -1;
    }
}

} // namespace qmz3::print
