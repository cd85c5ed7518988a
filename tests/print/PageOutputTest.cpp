#include "common/AtomicFile.h"
#include "common/FileSteps.h"
#include "print/PageDocument.h"
#include "print/PageRender.h"
#include "print/ReportLayout.h"
#include "print/XlsxWorkbook.h"
#include "support/KillSweep.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/wait.h>
#include <unistd.h>

using namespace qmz3;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

PageDocument threePages()
{
    PageDocument doc;
    doc.setTitle(u"計算書"_s);
    const std::uint16_t mincho = fontId(ReportFont{u"ＭＳ 明朝"_s, 90});
    const std::uint16_t big = fontId(ReportFont{u"ＭＳ ゴシック"_s, 120, true});
    for (int i = 1; i <= 3; ++i) {
        PageBuilder b;
        b.text(1000, 1133, 4000, 240, big, TextAlign::Left, u"（鉄骨　計算書）"_s, true);
        b.text(13000, 1133, 1500, 240, mincho, TextAlign::Right, u"PAGE-"_s + QString::number(i + 4));
        b.text(1000, 3000, 6000, 240, mincho, TextAlign::Left, u"鉄骨部材 頁"_s + QString::number(i));
        b.line(1000, 3300, 15000, 3300, 10);
        b.box(900, 2900, 14200, 600, 0);
        b.checkBox(1000, 4000, 2000, 240, mincho, i == 2, u"塗装"_s, 0);
        doc.addPage(b.take(), i + 4);
    }
    return doc;
}

} // namespace

TEST(PageOutputTest, PdfHasOnePageEachAndItsJapaneseTextsOnTheirPages)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"out.pdf"_s);
    const PageDocument doc = threePages();
    int steps = 0;
    QString error;
    ASSERT_TRUE(writePdf(
        doc, pdf, 0, -1,
        [&](int page, int count) {
            EXPECT_EQ(page, ++steps);
            EXPECT_EQ(count, 3);
            return true;
        },
        &error))
        << error.toStdString();
    EXPECT_EQ(steps, 3);
    const QString info = run(u"pdfinfo"_s, {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+3"_s))) << info.toStdString();
    // A4 landscape.
    EXPECT_TRUE(info.contains(QRegularExpression(u"Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts"_s)))
        << info.toStdString();
    for (int p = 1; p <= 3; ++p) {
        const QString text =
            run(u"pdftotext"_s, {u"-f"_s, QString::number(p), u"-l"_s, QString::number(p), pdf, u"-"_s});
        EXPECT_TRUE(text.contains(u"鉄骨部材 頁"_s + QString::number(p))) << text.toStdString();
        EXPECT_TRUE(text.contains(u"PAGE-"_s + QString::number(p + 4))) << text.toStdString();
        EXPECT_TRUE(text.contains(u"計算書"_s));
    }
}

// A font may give two characters one glyph (手 and the radical ⼿, ･ and ·): the text layer holds
// the character the page drew, so a search of the PDF for 継手 finds it.
TEST(PageOutputTest, PdfTextLayerHoldsTheCharactersDrawnWhereAFontSharesTheirGlyphs)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"text.pdf"_s);
    const QString texts[] = {u"＜Ｔ継手＞"_s, u"････*････1････*"_s, u"節･階"_s, u"節・階基準"_s};
    PageDocument doc;
    for (const std::uint16_t font :
         {fontId(ReportFont{u"ＭＳ 明朝"_s, 90}), fontId(ReportFont{u"ＭＳ ゴシック"_s, 90, true})}) {
        PageBuilder b;
        int y = 1000;
        for (const QString &text : texts) {
            b.text(1000, y += 400, 6000, 240, font, TextAlign::Left, text);
        }
        doc.addPage(b.take(), doc.pageCount() + 1);
    }
    ASSERT_TRUE(writePdf(doc, pdf, 0, -1));
    for (int p = 1; p <= 2; ++p) {
        const QString text =
            run(u"pdftotext"_s, {u"-f"_s, QString::number(p), u"-l"_s, QString::number(p), pdf, u"-"_s});
        for (const QString &drawn : texts) {
            EXPECT_TRUE(text.contains(drawn)) << p << ": " << drawn.toStdString() << " in\n" << text.toStdString();
        }
    }
}

TEST(PageOutputTest, PdfOfARangeAndAStopAfterAStep)
{
    QTemporaryDir dir;
    const PageDocument doc = threePages();
    const QString range = dir.filePath(u"range.pdf"_s);
    ASSERT_TRUE(writePdf(doc, range, 1, 2));
    EXPECT_TRUE(run(u"pdfinfo"_s, {range}).contains(QRegularExpression(u"Pages:\\s+2"_s)));
    const QString first = run(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, range, u"-"_s});
    EXPECT_TRUE(first.contains(u"頁2"_s)) << first.toStdString();

    const QString stopped = dir.filePath(u"stopped.pdf"_s);
    EXPECT_FALSE(writePdf(doc, stopped, 0, -1, [](int page, int) { return page < 2; }));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{u"range.pdf"_s}))
        << "nothing half-written left";
}

// Pages moved to the scratch file that cannot be read back are a failure of the document, never
// blank pages: the PDF is not written, and a document they are appended to fails with it.
TEST(PageOutputTest, ASpilledPageThatCannotBeReadBackFailsTheOutput)
{
    QTemporaryDir dir;
    PageDocument doc = threePages();
    doc.setMemoryBudget(0);
    doc.addPage(PageBuilder().take(), 8); // an empty page spills nothing, and is no failure
    {
        PageBuilder b;
        b.line(0, 0, 100, 100, 10);
        doc.addPage(b.take(), 9); // past the budget: every page goes to the scratch file
    }
    ASSERT_TRUE(doc.hasSpilled());
    const QString pdf = dir.filePath(u"out.pdf"_s);
    ASSERT_TRUE(writePdf(doc, pdf)) << "read back whole";
    EXPECT_FALSE(doc.failed());

    ASSERT_TRUE(QFile::resize(doc.scratchFileName(), 10)); // the rest of the file is lost
    PageDocument combined;
    combined.appendPages(doc);
    EXPECT_TRUE(doc.failed());
    EXPECT_TRUE(combined.failed());
    EXPECT_TRUE(combined.errorText().startsWith(u"頁 1 を"_s)) << combined.errorText().toStdString();
    QString error;
    EXPECT_FALSE(writePdf(doc, pdf, 0, -1, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    const QString other = dir.filePath(u"other.pdf"_s);
    EXPECT_FALSE(writePdf(combined, other));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{u"out.pdf"_s}))
        << "the earlier file stays, nothing new is left";
}

// Every PDF that cannot be written says why in Japanese, as the workbook and the exports do, and
// leaves the file that was there: a disk that fills while the PDF is finished (the painter's end
// writes its whole tail) once gave success over a truncated file.
TEST(PageOutputTest, APdfThatCannotBeWrittenSaysWhyInJapaneseAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"計算書.pdf"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"同名.pdf"_s));
    const PageDocument doc = threePages();
    const struct
    {
        const char *label;
        QString path;
        qint64 room; // of the simulated full disk; none when -2
        const PageDocument *pages;
        QString reason;
    } cases[] = {
        {"fills at the end", pdf, -1, &doc, u"ディスクの空き容量が足りません。"_s},
        {"fills on the way", pdf, 2000, &doc, u"ディスクの空き容量が足りません。"_s},
        {"missing folder", dir.filePath(u"無い/計算書.pdf"_s), -2, &doc, u"保存先のフォルダがありません。"_s},
        {"a folder of that name", dir.filePath(u"同名.pdf"_s), -2, &doc, u"同じ名前のフォルダがあります。"_s},
    };
    for (const auto &c : cases) {
        {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old pdf");
        }
        std::optional<common::SimulatedFullDisk> full;
        if (c.room != -2) {
            full.emplace(c.room);
        }
        QString error;
        EXPECT_FALSE(writePdf(*c.pages, c.path, 0, -1, {}, &error)) << c.label;
        EXPECT_EQ(error, c.reason) << c.label;
        QFile kept(pdf);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old pdf")) << c.label;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  (QStringList{u"同名.pdf"_s, u"計算書.pdf"_s}))
            << c.label;
    }
    // Nothing to print is told in the same words.
    QString error;
    EXPECT_FALSE(writePdf(PageDocument(), pdf, 0, -1, {}, &error));
    EXPECT_FALSE(error.contains(QRegularExpression(u"[A-Za-z]{2,}"_s))) << error.toStdString();
    EXPECT_FALSE(error.isEmpty());
}

// A disk that fills while the workbook is finished fails the commit in Japanese and keeps the old
// file.
TEST(XlsxWorkbookTest, AFullDiskAtTheEndFailsTheCommitAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"工事.xlsx"_s);
    for (const qint64 room : {qint64(-1), qint64(100)}) {
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old contents");
        }
        XlsxWorkbook book(target);
        ASSERT_TRUE(book.open());
        book.takeReportSheet(u"計算書"_s).writeNumber(0, 0, 65.4);
        QString error;
        {
            common::SimulatedFullDisk full(room);
            EXPECT_FALSE(book.commit(&error)) << room;
        }
        EXPECT_EQ(error, u"ディスクの空き容量が足りません。"_s) << room;
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old contents")) << room;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"工事.xlsx"_s}) << room;
    }
}

namespace {
QString unzipEntry(const QString &zip, const QString &entry)
{
    return run(u"unzip"_s, {u"-p"_s, zip, entry});
}
} // namespace

TEST(XlsxWorkbookTest, ReportsTakeTheFirstSheetThenAddTheirOwnAndCellsReadBack)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"工事.xlsx"_s);
    {
        XlsxWorkbook book(target);
        ASSERT_TRUE(book.open());
        XlsxFormat boxed;
        boxed.setBox();
        boxed.numberFormat = u"0.000"_s;
        XlsxSheet &calc = book.takeReportSheet(u"大集計表"_s);
        calc.writeText(0, 0, u"鋼材計"_s);
        calc.writeNumber(0, 1, 12.5, &boxed);
        XlsxSheet &second = book.takeReportSheet(u"計算書"_s);
        second.writeText(2, 3, u"部位"_s);
        second.setA4Landscape();
        second.setRowBreaks({40, 80});
        QString error;
        ASSERT_TRUE(book.commit(&error)) << error.toStdString();
    }
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"工事.xlsx"_s});
    const QString workbook = unzipEntry(target, u"xl/workbook.xml"_s);
    const qsizetype first = workbook.indexOf(u"name=\"大集計表\""_s);
    const qsizetype second = workbook.indexOf(u"name=\"計算書\""_s);
    EXPECT_GE(first, 0) << workbook.toStdString();
    EXPECT_GT(second, first);
    // Rows written as they come keep their texts in the sheets themselves.
    const QString sheet1 = unzipEntry(target, u"xl/worksheets/sheet1.xml"_s);
    EXPECT_TRUE(sheet1.contains(u"鋼材計"_s)) << sheet1.toStdString();
    EXPECT_TRUE(sheet1.contains(u"<c r=\"B1\""_s)) << sheet1.toStdString();
    EXPECT_TRUE(sheet1.contains(u"<v>12.5</v>"_s));
    const QString sheet2 = unzipEntry(target, u"xl/worksheets/sheet2.xml"_s);
    EXPECT_TRUE(sheet2.contains(u"<c r=\"D3\""_s));
    EXPECT_TRUE(sheet2.contains(u"部位"_s));
    EXPECT_TRUE(sheet2.contains(u"orientation=\"landscape\""_s));
    EXPECT_TRUE(sheet2.contains(u"<brk id=\"40\""_s));
}

TEST(XlsxWorkbookTest, RowBreaksBeyondExcelsLimitAreDropped)
{
    // The reports hand over a break for every page; a long one has more than Excel keeps.
    QTemporaryDir dir;
    const QString target = dir.filePath(u"工事.xlsx"_s);
    {
        XlsxWorkbook book(target);
        ASSERT_TRUE(book.open());
        XlsxSheet &sheet = book.takeReportSheet(u"計算書"_s);
        std::vector<int> breaks;
        for (int page = 1; page <= XlsxSheet::MaxRowBreaks + 50; ++page) {
            breaks.push_back(page * 10);
        }
        sheet.writeText(0, 0, u"部位"_s);
        sheet.setRowBreaks(breaks);
        QString error;
        ASSERT_TRUE(book.commit(&error)) << error.toStdString();
    }
    const QString sheet = unzipEntry(target, u"xl/worksheets/sheet1.xml"_s);
    EXPECT_TRUE(sheet.contains(u"<rowBreaks count=\"1023\""_s)) << sheet.left(2000).toStdString();
    EXPECT_TRUE(sheet.contains(u"<brk id=\"10230\""_s));
    EXPECT_FALSE(sheet.contains(u"<brk id=\"10240\""_s));
}

TEST(XlsxWorkbookTest, NumericCellsHoldThePrintedDecimalsInEverySheetOfAnySize)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"工事.xlsx"_s);
    // Printed figures whose nearest doubles the library would write with 16 digits; a text cell
    // that looks like a number stays text.
    const std::vector<std::pair<QString, QByteArray>> figures = {
        {u"65.4"_s, "65.4"},
        {u"9.70"_s, "9.7"},
        {u"2790.00"_s, "2790"},
        {u"0.1"_s, "0.1"},
        {u"-1234567.89"_s, "-1234567.89"},
        {u"0.003"_s, "0.003"},
        {u"123456789012.345"_s, "123456789012.345"},
    };
    // Enough rows that the worksheet passes through the rewrite in several pieces.
    constexpr int Rows = 30000;
    {
        XlsxWorkbook book(target);
        ASSERT_TRUE(book.open());
        XlsxSheet &first = book.takeReportSheet(u"大集計表"_s);
        for (int i = 0; i < int(figures.size()); ++i) {
            first.writeNumber(i, 1, figures[std::size_t(i)].first.toDouble());
        }
        first.writeText(int(figures.size()), 1, u"65.40000000000001"_s);
        XlsxSheet &big = book.takeReportSheet(u"計算書"_s);
        for (int r = 0; r < Rows; ++r) {
            big.writeText(r, 0, u"鋼材"_s);
            big.writeNumber(r, 1, 65.4);
        }
        QString error;
        ASSERT_TRUE(book.commit(&error)) << error.toStdString();
    }
    EXPECT_EQ(run(u"unzip"_s, {u"-tq"_s, target}).left(9), u"No errors"_s);
    const QString sheet1 = unzipEntry(target, u"xl/worksheets/sheet1.xml"_s);
    for (int i = 0; i < int(figures.size()); ++i) {
        const QString figure = QString::fromLatin1(figures[std::size_t(i)].second);
        const QString cell = u"<c r=\"B%1\"><v>%2</v></c>"_s.arg(i + 1).arg(figure);
        EXPECT_TRUE(sheet1.contains(cell)) << cell.toStdString() << "\n" << sheet1.toStdString();
    }
    EXPECT_TRUE(sheet1.contains(u"65.40000000000001"_s)) << "the text cell was rewritten";
    const QString sheet2 = unzipEntry(target, u"xl/worksheets/sheet2.xml"_s);
    EXPECT_EQ(sheet2.count(u"<v>65.4</v>"_s), Rows);
    EXPECT_EQ(sheet2.count(u"鋼材"_s), Rows);
}

TEST(XlsxWorkbookTest, AnExistingFileStaysUntilTheWorkbookIsCompleteAndACancelLeavesNothing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"工事.xlsx"_s);
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    const auto contents = [&] {
        QFile f(target);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    {
        // Cancelled half way: discarded explicitly.
        XlsxWorkbook book(target);
        ASSERT_TRUE(book.open());
        book.takeReportSheet(u"計算書"_s).writeText(0, 0, u"途中"_s);
        EXPECT_EQ(contents(), QByteArray("old contents"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // target and scratch
        book.discard();
    }
    EXPECT_EQ(contents(), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"工事.xlsx"_s});
    {
        // No data: the workbook is dropped without a commit.
        XlsxWorkbook book(target);
        ASSERT_TRUE(book.open());
    }
    EXPECT_EQ(contents(), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"工事.xlsx"_s});
    {
        XlsxWorkbook book(target);
        ASSERT_TRUE(book.open());
        book.takeReportSheet(u"計算書"_s).writeText(0, 0, u"完成"_s);
        ASSERT_TRUE(book.commit());
    }
    EXPECT_TRUE(contents().startsWith("PK"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"工事.xlsx"_s});
}

// A workbook saved over an earlier one is killed after each file step of its save in turn (its
// scratch file, the rewrite of its figures, the renames, the removals): the target is the earlier
// workbook or the new one whole, and the next complete save of it leaves it alone in its folder,
// whatever scratch file the killed save had made.
TEST(XlsxWorkbookTest, AWorkbookKilledAtAnyStepOfItsSaveLeavesNothingAfterTheNextSave)
{
    QTemporaryDir dir(test::sweepBase() + u"/qmz3-XXXXXX"_s);
    const QString target = dir.filePath(u"工事.xlsx"_s);
    const auto save = [&](const QString &text) {
        XlsxWorkbook book(target);
        if (!book.open()) {
            return false;
        }
        XlsxSheet &sheet = book.takeReportSheet(u"計算書"_s);
        sheet.writeText(0, 0, text);
        // A figure the rewrite shortens.
        sheet.writeNumber(1, 0, 65.4);
        return book.commit();
    };
    const auto isWholeWorkbook = [](const QByteArray &bytes) {
        return bytes.startsWith("PK") && bytes.size() > 22 && bytes.mid(bytes.size() - 22, 4) == "PK\x05\x06";
    };
    // The earlier workbook, made once.
    ASSERT_TRUE(save(u"前"_s));
    const QByteArray earlier = [&] {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    test::sweepKills(
        [&] {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                        f.write(earlier) == earlier.size());
        },
        [&] { return save(u"後"_s); },
        [&](bool) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray now = f.readAll();
            EXPECT_TRUE(now == earlier || isWholeWorkbook(now));
            ASSERT_TRUE(save(u"次"_s));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(),
                      "工事.xlsx");
        },
        500);
}

// A workbook killed while it is written leaves its scratch file under a name known as scratch, never
// one that looks like a workbook; the next workbook written to the same file removes it, and leaves
// another workbook's. The workbook is saved as every file is: through a link to the file it points
// at, and never over a read-only file.
TEST(XlsxWorkbookTest, AKilledWorkbookLeavesScratchThatTheNextOneRemovesAndLinksAreWrittenThrough)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"工事.xlsx"_s);
    const QString other = dir.filePath(u"別.xlsx"_s);
    for (const QString &killed : {target, other}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            XlsxWorkbook book(killed);
            if (!book.open()) {
                ::_exit(2);
            }
            book.takeReportSheet(u"計算書"_s).writeText(0, 0, u"途中"_s);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 2);
    for (const QString &name : left) {
        EXPECT_TRUE(common::isScratchName(name)) << name.toStdString();
    }
    {
        XlsxWorkbook book(target);
        ASSERT_TRUE(book.open());
        book.takeReportSheet(u"計算書"_s).writeText(0, 0, u"完成"_s);
        ASSERT_TRUE(book.commit());
    }
    const QStringList after = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(after.size(), 2);
    EXPECT_TRUE(after.contains(u"工事.xlsx"_s));
    EXPECT_EQ(common::removeLeftScratchFor(other).size(), 1);

    // Through a link; then the file behind it made read-only.
    const QString link = dir.filePath(u"リンク.xlsx"_s);
    ASSERT_TRUE(QFile::link(target, link));
    {
        XlsxWorkbook book(link);
        ASSERT_TRUE(book.open());
        book.takeReportSheet(u"計算書"_s).writeText(0, 0, u"リンク先"_s);
        ASSERT_TRUE(book.commit());
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(unzipEntry(target, u"xl/worksheets/sheet1.xml"_s).contains(u"リンク先"_s));
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    for (const QString &path : {target, link}) {
        XlsxWorkbook book(path);
        QString error;
        EXPECT_FALSE(book.open(&error)) << path.toStdString();
        EXPECT_EQ(error, u"このファイルは読み取り専用です。"_s);
    }
    EXPECT_TRUE(unzipEntry(target, u"xl/worksheets/sheet1.xml"_s).contains(u"リンク先"_s));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(XlsxWorkbookTest, AWriteAboveTheRowsAlreadyWrittenFailsTheCommitAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"工事.xlsx"_s);
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    XlsxWorkbook book(target);
    ASSERT_TRUE(book.open());
    XlsxSheet &sheet = book.takeReportSheet(u"計算書"_s);
    sheet.writeText(5, 0, u"下"_s);
    sheet.writeText(1, 0, u"上"_s);
    QString error;
    EXPECT_FALSE(book.commit(&error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"工事.xlsx"_s});
}

// The reason is told in Japanese, whether the folder is missing or the file cannot be replaced.
TEST(XlsxWorkbookTest, AWorkbookThatCannotBeMadeSaysWhyInJapanese)
{
    {
        XlsxWorkbook book(u"/nonexistent-folder/x.xlsx"_s);
        QString error;
        EXPECT_FALSE(book.open(&error));
        EXPECT_EQ(error, u"保存先のフォルダがありません。"_s);
        EXPECT_FALSE(book.commit());
    }
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(u"工事.xlsx"_s);
        ASSERT_TRUE(QDir().mkpath(target + u"/中身"_s));
        XlsxWorkbook book(target);
        ASSERT_TRUE(book.open());
        book.takeReportSheet(u"計算書"_s).writeText(0, 0, u"上"_s);
        QString error;
        EXPECT_FALSE(book.commit(&error));
        EXPECT_EQ(error, u"同じ名前のフォルダがあります。"_s);
        EXPECT_TRUE(QFileInfo(target + u"/中身"_s).isDir());
    }
}

TEST(PageOutputTest, ATextLongerThanItsControlIsCutAtTheControlsEdge)
{
    // Drawn at one pixel per 20 twips; the control ends at x = 2000 twips = 100 px.
    const std::uint16_t font = fontId(ReportFont{u"ＭＳ 明朝"_s, 200});
    const QString longText = u"鉄骨鉄骨鉄骨鉄骨鉄骨鉄骨"_s;
    struct Case
    {
        const char *name;
        int width;
        TextAlign align;
        bool inkPastEdge;
    };
    const std::vector<Case> cases = {
        {"wide enough", 20000, TextAlign::Left, true},
        {"too narrow, left", 2000, TextAlign::Left, false},
        {"too narrow, right", 2000, TextAlign::Right, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PageDocument doc;
        PageBuilder b;
        b.text(0, 0, c.width, 400, font, c.align, longText);
        doc.addPage(b.take(), 1);
        QImage image(400, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(1 / 20.0, 1 / 20.0);
        doc.draw(0, painter);
        painter.end();
        bool inkBefore = false, inkPast = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    (x < 100 ? inkBefore : inkPast) = true;
                }
            }
        }
        EXPECT_TRUE(inkBefore);
        EXPECT_EQ(inkPast, c.inkPastEdge);
    }
}
