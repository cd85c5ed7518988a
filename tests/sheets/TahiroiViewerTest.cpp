#include "support/ProjectFixture.h"

#include "sheets/SheetClipboard.h"
#include "sheets/SheetIndex.h"
#include "sheets/SheetNav.h"
#include "sheets/SheetStore.h"
#include "sheets/TahiroiViewer.h"
#include "shell/StartCleanup.h"
#include "shell/WorkCopies.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"

#include <QCryptographicHash>
#include <QDir>

using namespace qmz3;
using namespace qmz3::project;
using namespace qmz3::sheets;

namespace {

class TahiroiViewerTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        m_temp = m_root.path(QStringLiteral("QMZ3/ST/TEMP"));
        m_bukkenFile = m_root.path(QStringLiteral("QMZ3/ST/DATA/試験物件.SD3"));
        ASSERT_TRUE(QFile::copy(m_file, m_bukkenFile));
        ASSERT_TRUE(Hiroi_ListSet(m_project, project::SheetKind::TakeOff, m_openLists));
    }
    void TearDown() override
    {
        m_viewer.close();
        ProjectFixture::TearDown();
    }

    // A project file in a DATA folder with one sheet per symbol, each holding the given members, and
    // a part 壁 that the open project does not have.
    QString makeProject(const QString &relative, const QStringList &symbols)
    {
        const QString path = m_root.path(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(QFile::copy(m_root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        addSheets(path, symbols);
        return path;
    }
    void addSheets(const QString &path, const QStringList &symbols)
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(path));
        ASSERT_TRUE(cn.exec(QStringLiteral("DELETE FROM \"物件概要２部位\" WHERE \"部位コード\" = 5")));
        ASSERT_TRUE(cn.exec(
            QStringLiteral("INSERT INTO \"物件概要２部位\" (\"部位コード\", \"部位名称\", \"使用区分\") "
                           "VALUES (5, '壁', 1)")));
        const int base = cn.scalar(QStringLiteral("SELECT count(*) FROM \"拾い（Ｃ１）\"")).value().toInt();
        for (int i = 0; i < symbols.size(); ++i) {
            const int key = base + i + 1;
            ASSERT_TRUE(cn.exec(
                QStringLiteral("INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"部位\", \"記号\") "
                               "VALUES (?1, ?1, ' 5', ?2)"),
                {key, symbols[i]}));
            ASSERT_TRUE(cn.exec(
                QStringLiteral("INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\", \"材種コード\", "
                               "\"サイズＡ\", \"個所\", \"ＳＥＱ\") VALUES (?1, 2, 'H ', ' 300 ', '  2', "
                               "'    5'), (?1, 6, 'L ', '  65 ', '  4', '    6')"),
                {key}));
        }
    }
    static QByteArray digest(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    QStringList tempFiles() const
    {
        return QDir(m_temp).entryList({QStringLiteral("*.SD3")}, QDir::Files, QDir::Name);
    }
    QStringList listedSymbols()
    {
        SheetIndexList list(SheetKind::TakeOff);
        m_viewer.fillList(list, m_openLists);
        QStringList symbols;
        for (int r = 1; list.rowHoldsSheet(r); ++r) {
            symbols << list.cell(r, 5);
        }
        return symbols;
    }
    bool choose(const QString &path) { return m_viewer.chooseFile(path, m_bukkenFile, m_file, m_temp); }

    QString m_temp;
    QString m_bukkenFile;
    SheetLists m_openLists;
    TahiroiViewer m_viewer;
};

TEST_F(TahiroiViewerTest, RowsOfAnotherProjectArePastedWithoutWritingIt)
{
    test::ScriptedDialogs dialogs;
    const QString other = makeProject(QStringLiteral("QMZ3/ST/DATA/他物件.SD3"), {QStringLiteral("X1")});
    const QByteArray before = digest(other);

    m_viewer.Tahiroi_Init(m_project);
    ASSERT_TRUE(choose(other));
    EXPECT_TRUE(m_viewer.gTahiroiMode);
    EXPECT_EQ(QFileInfo(m_viewer.RefBukkenFile).absolutePath(), QFileInfo(m_temp).absoluteFilePath());
    EXPECT_EQ(m_viewer.viewerCaption(), QStringLiteral("鉄骨拾い　") + m_viewer.RefBukkenFile);

    m_viewer.gTahiroiKey = QStringLiteral(" 1");
    ASSERT_TRUE(m_viewer.Tahiroi_Select());
    // The viewed project's own part list, not the open project's.
    EXPECT_EQ(m_viewer.doc.header.cmbBui.index, m_viewer.lists.gBuiCode.indexOf(QStringLiteral(" 5")));
    EXPECT_TRUE(m_viewer.lists.gBuiName.contains(QStringLiteral("壁")));
    EXPECT_EQ(m_viewer.doc.cell(2, 4), QStringLiteral("L "));

    // Copy the two rows and paste them into a sheet of the open project.
    ClipState state;
    const QString clip = SS_Copy(m_viewer.doc, GridBlock{1, 1, 2, GridColumns, true}, state);
    SheetDocument target(project::SheetKind::TakeOff);
    Hiroi_First(target, m_project, m_openLists);
    target.header.imKigou = QStringLiteral("C1");
    ASSERT_TRUE(SS_Paste(target, GridBlock{1, 1, 1, GridColumns, true}, 1, clip, state).row1 > 0);
    ASSERT_TRUE(Hiroi_Save(target, m_project, m_openLists, target.header.lblKey.toInt()));
    EXPECT_EQ(m_project.connection()
                  .scalar(QStringLiteral(
                      "SELECT group_concat(\"材種コード\" || \"サイズＡ\" || \"個所\", ',') FROM "
                      "\"拾い（Ｃ９）\"")).value()
                  .toString(),
              QStringLiteral("H  300   2,L   65   4"));

    const QString copy = m_viewer.RefBukkenFile;
    m_viewer.close();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(m_file));
    EXPECT_EQ(digest(other), before);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
}

TEST_F(TahiroiViewerTest, AFileOfTheOpenProjectsNameIsNotTakenForIt)
{
    test::ScriptedDialogs dialogs;
    const QString twin = makeProject(QStringLiteral("QMZ3/ST/DATA/別/試験物件.SD3"), {QStringLiteral("Y9")});
    m_viewer.Tahiroi_Init(m_project);
    ASSERT_TRUE(choose(twin));
    EXPECT_NE(m_viewer.viewed(), &m_project);
    EXPECT_NE(m_viewer.RefBukkenFile, m_file);
    EXPECT_EQ(listedSymbols(), QStringList{QStringLiteral("Y9")});

    // The open project's own DATA file is viewed as the open project; the twin's copy is gone.
    const QString twinCopy = m_viewer.RefBukkenFile;
    ASSERT_TRUE(choose(m_bukkenFile));
    EXPECT_EQ(m_viewer.viewed(), &m_project);
    EXPECT_FALSE(m_viewer.gTahiroiMode);
    EXPECT_EQ(m_viewer.listCaption(), QStringLiteral("他拾い参照"));
    EXPECT_FALSE(QFileInfo::exists(twinCopy));
    EXPECT_TRUE(QFileInfo::exists(m_file));
}

TEST_F(TahiroiViewerTest, AFileChosenAgainIsReadAfresh)
{
    test::ScriptedDialogs dialogs;
    const QString other = makeProject(QStringLiteral("QMZ3/ST/DATA/他物件.SD3"), {QStringLiteral("X1")});
    m_viewer.Tahiroi_Init(m_project);
    ASSERT_TRUE(choose(other));
    EXPECT_EQ(listedSymbols(), QStringList{QStringLiteral("X1")});
    addSheets(other, {QStringLiteral("X2")});
    ASSERT_TRUE(choose(other));
    EXPECT_EQ(listedSymbols(), (QStringList{QStringLiteral("X1"), QStringLiteral("X2")}));
    // One copy at a time beside the work copy.
    EXPECT_EQ(tempFiles().size(), 2);
}

TEST_F(TahiroiViewerTest, ACopyLeftByACrashIsNeverOfferedAsWorkAndGoesAtStart)
{
    test::ScriptedDialogs dialogs;
    const QString other = makeProject(QStringLiteral("QMZ3/ST/DATA/他物件.SD3"), {QStringLiteral("X1")});
    m_viewer.Tahiroi_Init(m_project);
    ASSERT_TRUE(choose(other));
    // The program is killed with the viewer open: its copy stays in TEMP.
    const QString copy = m_viewer.RefBukkenFile;
    const QString kept = m_root.path(QStringLiteral("kept.SD3"));
    ASSERT_TRUE(QFile::copy(copy, kept));
    m_viewer.close();
    ASSERT_TRUE(QFile::rename(kept, copy));

    // Opening the viewed project later finds no work of its own in TEMP.
    EXPECT_EQ(shell::WorkCopies(m_temp).find(other), QString());
    EXPECT_EQ(shell::WorkCopies(m_temp).pathFor(other), m_temp + QStringLiteral("/他物件.SD3"));
    const QStringList deleted = shell::cleanUpAtStart(m_temp, {});
    EXPECT_EQ(deleted, QStringList{QDir::cleanPath(copy)});
    EXPECT_TRUE(QFileInfo::exists(m_file)) << "the open project's work copy stays";
}

TEST_F(TahiroiViewerTest, RefusedFilesLeaveTheViewAsItWas)
{
    const QString other = makeProject(QStringLiteral("QMZ3/ST/DATA/他物件.SD3"), {QStringLiteral("X1")});
    const QString oldFormat = m_root.path(QStringLiteral("QMZ3/ST/DATA/旧物件.SD3"));
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(oldFormat, db::Connection::Mode::Create));
        ASSERT_TRUE(cn.exec(QStringLiteral("CREATE TABLE \"拾い（Ｃ１）\" (\"キー\" INTEGER)")));
    }
    const QString noDatabase = m_root.path(QStringLiteral("QMZ3/ST/DATA/文書.SD3"));
    {
        QFile f(noDatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all, just some words of text\n");
    }
    // A project whose catalogue is damaged (the first page's tree, past the file header).
    const QString damaged = makeProject(QStringLiteral("QMZ3/ST/DATA/破損物件.SD3"), {QStringLiteral("X2")});
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(100));
        f.write(QByteArray(400, '\xA5'));
    }
    struct Case
    {
        const char *shows;
        QString path;
        const char16_t *message;
    };
    const Case cases[] = {
        {"a missing file", m_root.path(QStringLiteral("QMZ3/ST/DATA/無い.SD3")),
         u"ファイルが見つかりません。"},
        {"a file of an earlier release", oldFormat, u"QMZ/ST Ver2の形式ではありません。"},
        {"no database at all", noDatabase, u"QMZ/ST Ver2の形式ではありません。"},
        {"a damaged project", damaged,
         u"参照拾いﾃﾞｰﾀを読み込めませんでした。\nファイルが壊れています。修復してください。"},
    };
    m_viewer.Tahiroi_Init(m_project);
    ASSERT_TRUE(choose(other));
    const QString copy = m_viewer.RefBukkenFile;
    for (const Case &c : cases) {
        test::ScriptedDialogs dialogs;
        EXPECT_FALSE(choose(c.path)) << c.shows;
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf16(c.message)}) << c.shows;
        EXPECT_EQ(m_viewer.RefBukkenFile, copy) << c.shows;
        EXPECT_EQ(listedSymbols(), QStringList{QStringLiteral("X1")}) << c.shows;
        EXPECT_EQ(tempFiles().size(), 2) << c.shows;
    }
}

// Every statement of choosing another project failed in turn: a file that could not be read is told so,
// never called a file of an earlier release, and the view stays as it was.
TEST_F(TahiroiViewerTest, AFileThatCouldNotBeReadIsNeverCalledAnEarlierRelease)
{
    const QString other = makeProject(QStringLiteral("QMZ3/ST/DATA/他物件.SD3"), {QStringLiteral("X1")});
    m_viewer.Tahiroi_Init(m_project);
    db::faults::failStatement(0);
    ASSERT_TRUE(choose(other));
    const qint64 statements = db::faults::statementsRun();
    for (qint64 k = 1; k <= statements; ++k) {
        SCOPED_TRACE(k);
        m_viewer.Tahiroi_Init(m_project);
        test::ScriptedDialogs dialogs;
        db::faults::failStatement(k);
        const bool chosen = choose(other);
        db::faults::failStatement(0);
        if (chosen) {
            continue;
        }
        EXPECT_EQ(dialogs.texts().size(), 1) << qPrintable(dialogs.texts().join(u'|'));
        EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("QMZ/ST Ver2の形式ではありません。")));
    }
}

TEST_F(TahiroiViewerTest, EnterWalksTheStopsOfARow)
{
    struct Case
    {
        int column;
        bool back;
        int rowDelta, expected;
    };
    const Case cases[] = {
        {2, false, 0, 3},  {5, false, 0, 7},   {6, false, 0, 7},  {12, false, 0, 13}, {13, false, 0, 14},
        {39, false, 1, 2}, {40, false, 0, 40}, {15, true, 0, 14}, {14, true, 0, 13},  {12, true, 0, 11},
        {6, true, 0, 5},   {3, true, 0, 2},    {2, true, -1, 39}, {1, true, 0, 1},
    };
    for (const Case &c : cases) {
        const GridMove m = tahiroiEnterMove(c.column, c.back);
        EXPECT_EQ(m.rowDelta, c.rowDelta) << c.column << (c.back ? " back" : "");
        EXPECT_EQ(m.column, c.expected) << c.column << (c.back ? " back" : "");
    }
}

} // namespace
