#include "print/ui/PreviewWindow.h"
#include "common/IniFile.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "print/PageDocument.h"
#include "print/ReportState.h"
#include "print/ui/PageRangeDialog.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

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

// Pages printed as 7 to 11, each showing "頁" and its number.
std::unique_ptr<PageDocument> numberedPages()
{
    auto doc = std::make_unique<PageDocument>();
    doc->setTitle(u"計算書"_s);
    const std::uint16_t font = fontId(ReportFont{});
    for (int n = 7; n <= 11; ++n) {
        PageBuilder b;
        b.text(1000, 1500, 3000, 240, font, TextAlign::Left, u"頁"_s + QString::number(n));
        doc->addPage(b.take(), n);
    }
    return doc;
}

template <typename T> T *child(QWidget *w, const QString &name)
{
    T *found = w->findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

QAction *tool(QWidget *w, const QString &name)
{
    return child<QAction>(w, name);
}

// Answers the next modal page-range dialog with `act` once it is up.
void whenPageSelectShows(std::function<void(Frm_PageSelect *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<Frm_PageSelect *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
    });
}

class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        common::paths().setRoot(m_root.root());
        QFile::remove(common::iniFilePath());
        m_pdf = m_root.path(u"printed.pdf"_s);
        setPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(m_pdf);
            return printer;
        });
    }
    void TearDown() override
    {
        setPrinterFactory({});
        common::setProgress(nullptr);
        common::paths().reset();
    }
    QStringList printedPages() { return pagesOf(m_pdf); }
    static QStringList pagesOf(const QString &pdf)
    {
        QStringList pages;
        const QString info = run(u"pdfinfo"_s, {pdf});
        const auto m = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(info);
        for (int p = 1; m.hasMatch() && p <= m.captured(1).toInt(); ++p) {
            pages << run(u"pdftotext"_s,
                         {u"-f"_s, QString::number(p), u"-l"_s, QString::number(p), pdf, u"-"_s})
                         .trimmed();
        }
        return pages;
    }

    test::TempRoot m_root;
    test::ScriptedDialogs m_dialogs;
    QString m_pdf;
    PreviewZoom m_zoom;
    PrintState m_run; // the run whose pages are shown
};

} // namespace

TEST_F(PreviewTest, PageSelectOffersTheGivenRangeAndReturnsTheChosenOne)
{
    struct Case
    {
        const char *name;
        std::function<void(Frm_PageSelect &)> act;
        bool ok;
        int from, to;
    };
    const auto range = [](int start, int end) {
        return [start, end](Frm_PageSelect &d) {
            d.findChild<QRadioButton *>(u"Option1_1"_s)->click();
            d.findChild<QSpinBox *>(u"Pstart"_s)->setValue(start);
            d.findChild<QSpinBox *>(u"Pend"_s)->setValue(end);
        };
    };
    const std::vector<Case> cases = {
        {"all", [](Frm_PageSelect &) {}, true, 5, 12},
        {"a range", range(7, 9), true, 7, 9},
        {"a start above the end is swapped", range(11, 6), true, 6, 11},
        {"out of bounds is held to the document", range(1, 40), true, 5, 12},
        {"all again after a range",
         [&](Frm_PageSelect &d) {
             range(7, 9)(d);
             d.findChild<QRadioButton *>(u"Option1_0"_s)->click();
         },
         true, 5, 12},
        {"cancel", [&](Frm_PageSelect &d) { range(7, 9)(d); }, false, 5, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrintState &state = m_run;
        state.FromPage = 5;
        state.ToPage = 12;
        state.rangeCancelled = false;
        Frm_PageSelect dialog(m_run);
        EXPECT_TRUE(state.rangeCancelled);
        EXPECT_EQ(dialog.windowTitle(), u"印刷"_s);
        auto *start = child<QSpinBox>(&dialog, u"Pstart"_s);
        auto *end = child<QSpinBox>(&dialog, u"Pend"_s);
        EXPECT_TRUE(child<QRadioButton>(&dialog, u"Option1_0"_s)->isChecked());
        EXPECT_FALSE(start->isEnabled());
        EXPECT_FALSE(end->isEnabled());
        EXPECT_EQ(start->value(), 5);
        EXPECT_EQ(end->value(), 12);
        dialog.show();
        c.act(dialog);
        child<QPushButton>(&dialog, c.ok ? u"OKButton"_s : u"CancelButton"_s)->click();
        EXPECT_EQ(state.rangeCancelled, !c.ok);
        EXPECT_EQ(state.FromPage, c.from);
        EXPECT_EQ(state.ToPage, c.to);
    }
}

// The pages of a report whose header prints 7 to 11 are offered as 1 to 5; a start above the end
// is swapped.
TEST_F(PreviewTest, PrintToolOffersThePagesFromOneAndPrintsTheRangeChosenWithoutAPrinterDialog)
{
    const auto pages = numberedPages();
    m_run.pagesNumbered = true;
    PreviewWindow window(*pages, PreviewWindow::Mode::Report, m_run, m_zoom);
    window.show();
    whenPageSelectShows([](Frm_PageSelect *d) {
        EXPECT_EQ(d->findChild<QSpinBox *>(u"Pstart"_s)->value(), 1);
        EXPECT_EQ(d->findChild<QSpinBox *>(u"Pend"_s)->value(), 5);
        d->findChild<QRadioButton *>(u"Option1_1"_s)->click();
        d->findChild<QSpinBox *>(u"Pstart"_s)->setValue(4);
        d->findChild<QSpinBox *>(u"Pend"_s)->setValue(2);
        d->findChild<QPushButton *>(u"OKButton"_s)->click();
    });
    tool(&window, u"PrintTool"_s)->trigger();
    EXPECT_EQ(printedPages(), (QStringList{u"頁8"_s, u"頁9"_s, u"頁10"_s}));
    EXPECT_FALSE(m_run.rangeCancelled);
}

// A number typed outside the document is refused with a message, and the dialog stays for a
// right one: nothing is printed in its place.
TEST_F(PreviewTest, APageTypedOutsideTheDocumentIsRefusedWithAMessage)
{
    PrintState &state = m_run;
    state.FromPage = 1;
    state.ToPage = 5;
    Frm_PageSelect dialog(m_run);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    child<QRadioButton>(&dialog, u"Option1_1"_s)->click();
    auto *end = child<QSpinBox>(&dialog, u"Pend"_s);
    end->setFocus();
    end->selectAll();
    QTest::keyClicks(end, u"0"_s);
    child<QPushButton>(&dialog, u"OKButton"_s)->click();
    EXPECT_EQ(m_dialogs.texts(), QStringList{u"ページは 1 から 5 の範囲で指定してください。"_s});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(state.rangeCancelled);
    end->selectAll();
    QTest::keyClicks(end, u"3"_s);
    child<QPushButton>(&dialog, u"OKButton"_s)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(state.rangeCancelled);
    EXPECT_EQ(state.FromPage, 1);
    EXPECT_EQ(state.ToPage, 3);
}

TEST_F(PreviewTest, PrintToolCancelledPrintsNothingAndResetsTheFlag)
{
    const auto pages = numberedPages();
    m_run.pagesNumbered = true;
    PreviewWindow window(*pages, PreviewWindow::Mode::Report, m_run, m_zoom);
    whenPageSelectShows([](Frm_PageSelect *d) { d->findChild<QPushButton *>(u"CancelButton"_s)->click(); });
    window.printTool();
    EXPECT_FALSE(QFile::exists(m_pdf));
    EXPECT_FALSE(m_run.rangeCancelled);
}

TEST_F(PreviewTest, BeforeAnyPageHeaderThePrintToolPrintsEverythingAtOnce)
{
    m_run.pagesNumbered = false;
    PreviewWindow window(numberedPages(), PreviewWindow::Mode::Report, m_run, m_zoom);
    window.printTool();
    EXPECT_EQ(printedPages(), (QStringList{u"頁7"_s, u"頁8"_s, u"頁9"_s, u"頁10"_s, u"頁11"_s}));
}

namespace {
class CancellingProgress : public common::SilentProgress
{
public:
    int steps = 0;
    void processEvents() override
    {
        if (++steps == 2) {
            CancelFlag = 1;
        }
    }
};
} // namespace

TEST_F(PreviewTest, StopOnTheProgressWindowAbortsThePrintBetweenPages)
{
    CancellingProgress progress;
    common::setProgress(&progress);
    const auto pages = numberedPages();
    EXPECT_FALSE(printPages(*pages, 0, 4, m_run));
    EXPECT_EQ(progress.steps, 2);
    EXPECT_FALSE(progress.visible);
}

// 中止 during a PDF write: the file chosen keeps what it held, and the user is told.
TEST_F(PreviewTest, AStoppedPdfWriteIsToldAndKeepsTheEarlierFile)
{
    CancellingProgress progress;
    common::setProgress(&progress);
    const QString path = m_root.path(u"前回"_s);
    {
        QFile earlier(path + u".pdf"_s);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    m_dialogs.scriptFiles({path});
    m_dialogs.script({common::Dialogs::Answer::Yes}); // overwrite, if asked
    const auto pages = numberedPages();
    EXPECT_FALSE(printPagesToPdf(*pages, 0, 4, m_run));
    EXPECT_EQ(progress.steps, 2);
    ASSERT_FALSE(m_dialogs.messages().isEmpty());
    EXPECT_EQ(m_dialogs.messages().last().text, u"PDFの出力を中止しました。"_s);
    QFile kept(path + u".pdf"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
}

TEST_F(PreviewTest, ToolsCloseThePreviewAndEveryClickKeepsTheZoom)
{
    const auto pages = numberedPages();
    EXPECT_EQ(m_zoom.value(), 85);
    {
        PreviewWindow window(*pages, PreviewWindow::Mode::Report, m_run, m_zoom);
        EXPECT_EQ(child<QSpinBox>(&window, u"ZoomBox"_s)->value(), 85);
        child<QSpinBox>(&window, u"ZoomBox"_s)->setValue(120);
        tool(&window, u"NextPageTool"_s)->trigger();
        EXPECT_EQ(common::ReadIni(u"画面"_s, u"ズーム"_s), u"120"_s);
        window.show();
        tool(&window, u"NextReportTool"_s)->trigger();
        EXPECT_EQ(window.result(), PreviewResult::Next);
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(m_run.cancelled);
    }
    {
        // The next preview opens at the kept zoom; ｷｬﾝｾﾙ ends the print run.
        PreviewWindow window(*pages, PreviewWindow::Mode::Report, m_run, m_zoom);
        EXPECT_EQ(child<QSpinBox>(&window, u"ZoomBox"_s)->value(), 120);
        window.show();
        tool(&window, u"CancelTool"_s)->trigger();
        EXPECT_EQ(window.result(), PreviewResult::Cancel);
        EXPECT_TRUE(m_run.cancelled);
    }
    {
        // The combined document has no 次の帳票; its ｷｬﾝｾﾙ only closes it.
        m_run.cancelled = false;
        PreviewWindow window(*pages, PreviewWindow::Mode::Combined, m_run, m_zoom);
        EXPECT_EQ(window.findChild<QAction *>(u"NextReportTool"_s), nullptr);
        window.show();
        tool(&window, u"CancelTool"_s)->trigger();
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(m_run.cancelled);
    }
}

// The combined document stays open after its run has ended: it prints as the run it came from
// did (from the screen, with a progress window of its own), whatever becomes of that run's state.
TEST_F(PreviewTest, TheCombinedPreviewKeepsTheStateOfItsRun)
{
    common::SilentProgress progress;
    common::setProgress(&progress);
    QtReportPresenter presenter;
    auto ended = std::make_unique<PrintState>();
    presenter.showModeless(numberedPages(), *ended);
    // Were the preview still on that state, it would print as a printer run with a cancel pending.
    ended->OutputKbn = std::uint8_t(OutputDevice::Printer);
    progress.CancelFlag = 1;
    PreviewWindow *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *preview = qobject_cast<PreviewWindow *>(w); preview && preview->isVisible()) {
            window = preview;
        }
    }
    ASSERT_NE(window, nullptr);
    whenPageSelectShows([](Frm_PageSelect *d) { d->findChild<QPushButton *>(u"OKButton"_s)->click(); });
    window->printTool();
    EXPECT_EQ(printedPages(), (QStringList{u"頁7"_s, u"頁8"_s, u"頁9"_s, u"頁10"_s, u"頁11"_s}));
    EXPECT_FALSE(ended->cancelled);
    delete window;
}

TEST_F(PreviewTest, AFailedZoomWriteIsReported)
{
    // A folder where the INI file should be makes the write fail.
    QFile::remove(common::iniFilePath());
    ASSERT_TRUE(QDir().mkpath(common::iniFilePath()));
    PreviewWindow window(numberedPages(), PreviewWindow::Mode::Report, m_run, m_zoom);
    tool(&window, u"NextPageTool"_s)->trigger();
    ASSERT_EQ(m_dialogs.messages().size(), 1);
    EXPECT_EQ(m_dialogs.messages()[0].text, u"ＩＮＩファイルへの書込みに失敗しました．"_s);
    EXPECT_EQ(m_dialogs.messages()[0].title, u"確認"_s);
}

// A desktop without a printer, or a printer that refuses the job: the user is told why and
// nothing counts as printed.
TEST_F(PreviewTest, APrinterThatCannotBeOpenedIsToldWithTheReason)
{
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<QPrinter>()> printer;
        QString reason;
    };
    const QString unwritable = m_root.path(u"missing/folder/out.pdf"_s);
    const Case cases[] = {
        {"none set up (the platform's default here)", {}, u"プリンタが設定されていません。"_s},
        {"refuses the job",
         [&] {
             auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
             printer->setOutputFormat(QPrinter::PdfFormat);
             printer->setOutputFileName(unwritable);
             return printer;
         },
         u"プリンタが印刷を受け付けませんでした。"_s},
    };
    const auto pages = numberedPages();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.clear();
        setPrinterFactory(c.printer);
        EXPECT_FALSE(printPages(*pages, 0, 4, m_run));
        ASSERT_EQ(m_dialogs.messages().size(), 1);
        EXPECT_EQ(m_dialogs.messages()[0].text, u"プリンタを開けません。\r"_s + c.reason);
        EXPECT_EQ(m_dialogs.messages()[0].title, u"計算書"_s);
        EXPECT_EQ(m_dialogs.messages()[0].icon, common::Dialogs::Icon::Critical);
    }
    EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(PreviewTest, ThePageCounterFollowsTheToolsAndKeysToTheLastPage)
{
    // A view taller than a page: the last page's top never reaches the top of the view.
    PreviewWindow window(numberedPages(), PreviewWindow::Mode::Report, m_run, m_zoom);
    window.resize(900, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    auto *zoom = child<QSpinBox>(&window, u"ZoomBox"_s);
    zoom->setValue(40);
    auto *label = child<QLabel>(&window, u"PageLabel"_s);
    PreviewPageView *view = window.view();
    const auto press = [&](QWidget *target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(target, key, mods);
    };
    struct Step
    {
        const char *name;
        std::function<void()> act;
        QString shown;
    };
    const std::vector<Step> steps = {
        {"End", [&] { press(view, Qt::Key_End); }, u" 11 / 11 "_s},
        {"前頁 from the last page", [&] { tool(&window, u"PrevPageTool"_s)->trigger(); }, u" 10 / 11 "_s},
        {"次頁 to the last page", [&] { tool(&window, u"NextPageTool"_s)->trigger(); }, u" 11 / 11 "_s},
        {"次頁 on the last page stays", [&] { tool(&window, u"NextPageTool"_s)->trigger(); }, u" 11 / 11 "_s},
        // The tools' keys, wherever the focus is.
        {"PgUp, 前頁's key", [&] { press(zoom, Qt::Key_PageUp); }, u" 10 / 11 "_s},
        {"PgDn, 次頁's key", [&] { press(zoom, Qt::Key_PageDown); }, u" 11 / 11 "_s},
        {"Home", [&] { press(view, Qt::Key_Home); }, u" 7 / 11 "_s},
        {"the scroll bar to its end",
         [&] { view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum()); }, u" 11 / 11 "_s},
        {"Ctrl+Home", [&] { press(view, Qt::Key_Home, Qt::ControlModifier); }, u" 7 / 11 "_s},
        {"Ctrl+End", [&] { press(view, Qt::Key_End, Qt::ControlModifier); }, u" 11 / 11 "_s},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(label->text(), s.shown);
    }
}

// The tools take no focus; the keyboard reaches them by their keys: Ctrl+P prints, Ctrl+N goes on
// with the next report.
TEST_F(PreviewTest, PrintAndNextReportHaveTheirKeys)
{
    const auto pages = numberedPages();
    PreviewWindow window(*pages, PreviewWindow::Mode::Report, m_run, m_zoom);
    window.show();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(window.view(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printedPages(), (QStringList{u"頁7"_s, u"頁8"_s, u"頁9"_s, u"頁10"_s, u"頁11"_s}));
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(window.view(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), PreviewResult::Next);
    EXPECT_FALSE(m_run.cancelled);
}

// The counter is as wide as its widest text from the start: the tools after it stay where they
// are while the page number grows from " 7 / 11 " to " 11 / 11 ".
TEST_F(PreviewTest, TheToolsStayInPlaceAsThePageNumberGrows)
{
    PreviewWindow window(numberedPages(), PreviewWindow::Mode::Report, m_run, m_zoom);
    window.resize(900, 700);
    window.show();
    auto *label = child<QLabel>(&window, u"PageLabel"_s);
    auto *bar = child<QToolBar>(&window, u"PreviewToolbar"_s);
    QWidget *print = bar->widgetForAction(tool(&window, u"PrintTool"_s));
    ASSERT_NE(print, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(label->text(), u" 7 / 11 "_s);
    const int x = print->x();
    window.view()->showPage(4);
    QApplication::processEvents();
    ASSERT_EQ(label->text(), u" 11 / 11 "_s);
    EXPECT_EQ(print->x(), x);
}

// On a desktop without a printer the preview's 印刷 writes the pages to a PDF file the user names,
// as the print settings do: proposed after the run's project, in the folder the last PDF file went
// to, which is remembered; the end message names the file.
TEST_F(PreviewTest, WithoutAPrinterThePrintToolWritesThePagesToAPdfFile)
{
    struct Case
    {
        const char *name;
        PreviewWindow::Mode mode;
        bool numbered;
        QString outputName;
        QString proposed;
    };
    const Case cases[] = {
        {"a report before any page header", PreviewWindow::Mode::Report, false, u"本社工場"_s, u"本社工場.pdf"_s},
        {"the combined document, its range as offered", PreviewWindow::Mode::Combined, true, u"本社工場"_s,
         u"本社工場.pdf"_s},
        {"a run without a project name", PreviewWindow::Mode::Report, false, QString(), u"計算書.pdf"_s},
    };
    const QString folder = m_root.path(u"出力"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    common::rememberFolder(u"Pdf"_s, folder);
    const QString later = m_root.path(u"後で"_s);
    ASSERT_TRUE(QDir().mkpath(later));
    setPrinterFactory({}); // the platform's default here: none set up
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.clear();
        common::rememberFolder(u"Pdf"_s, folder);
        const QString path = later + u"/"_s + QString::fromUtf8(c.name);
        m_dialogs.scriptFiles({path});
        m_run.pagesNumbered = c.numbered;
        m_run.outputName = c.outputName;
        PreviewWindow window(numberedPages(), c.mode, m_run, m_zoom);
        if (c.numbered) {
            whenPageSelectShows([](Frm_PageSelect *d) { d->findChild<QPushButton *>(u"OKButton"_s)->click(); });
        }
        window.printTool();
        ASSERT_EQ(m_dialogs.fileDialogs().size(), 1);
        EXPECT_EQ(m_dialogs.fileDialogs()[0].request.fileName, c.proposed);
        EXPECT_EQ(m_dialogs.fileDialogs()[0].request.startFolder, folder);
        EXPECT_EQ(pagesOf(path + u".pdf"_s), (QStringList{u"頁7"_s, u"頁8"_s, u"頁9"_s, u"頁10"_s, u"頁11"_s}));
        EXPECT_EQ(m_dialogs.texts(),
                  QStringList{QDir::toNativeSeparators(path + u".pdf"_s) + u"の出力が終了しました．"_s});
        EXPECT_EQ(common::outputFolder(u"Pdf"_s), later);
    }

    // Cancelling the file dialog writes nothing and says nothing.
    m_dialogs.clear();
    m_dialogs.scriptFiles({QString()});
    m_run.pagesNumbered = false;
    PreviewWindow window(numberedPages(), PreviewWindow::Mode::Report, m_run, m_zoom);
    window.printTool();
    EXPECT_EQ(m_dialogs.fileDialogs().size(), 1);
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_EQ(QDir(later).entryList(QDir::Files).size(), 3);
}
