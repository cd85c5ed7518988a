#include "sheets/TahiroiViewer.h"

#include "common/Dialogs.h"
#include "db/DatabaseFiles.h"
#include "project/ViewerCopies.h"
#include "sheets/SheetIndex.h"
#include "sheets/SheetStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qmz3::sheets {

namespace {

void warn(const QString &text)
{
    common::dialogs().message(text, QString(), common::Dialogs::Icon::Warning, common::Dialogs::Buttons::Ok,
                              common::Dialogs::Answer::Ok);
}

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists()) {
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    }
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace

TahiroiViewer::~TahiroiViewer()
{
    dropOther();
}

void TahiroiViewer::dropOther()
{
    if (m_other.isOpen()) {
        m_other.close();
    }
    if (gTahiroiMode && !RefBukkenFile.isEmpty()) {
        QFile::remove(RefBukkenFile);
    }
    gTahiroiMode = false;
    RefBukkenFile.clear();
}

void TahiroiViewer::Tahiroi_Init(project::ProjectDb &openProject)
{
    dropOther();
    m_own = &openProject;
    m_viewed = &openProject;
}

void TahiroiViewer::close()
{
    dropOther();
    m_viewed = nullptr;
}

bool TahiroiViewer::chooseFile(const QString &chosenPath, const QString &bukkenFile, const QString &workFile,
                               const QString &tempDir)
{
    if (chosenPath.isEmpty()) {
        return false;
    }
    // The open project's own file (or its work copy) is viewed as the open project, which
    // Tahiroi_Init has named (the list window starts the viewer so).
    if (sameFile(chosenPath, bukkenFile) || sameFile(chosenPath, workFile)) {
        Q_ASSERT(m_own);
        dropOther();
        m_viewed = m_own;
        return m_viewed != nullptr;
    }
    if (!QFileInfo(chosenPath).isFile()) {
        warn(QStringLiteral("ファイルが見つかりません。"));
        return false;
    }
    // Every choice copies afresh, so a file chosen again shows what it holds now.
    const QString copy = project::freeViewerCopyPath(tempDir, chosenPath);
    // With its journal: a file killed in the middle of a write is shown as it was before it.
    QString error;
    if (!db::copyDatabase(chosenPath, copy, &error)) {
        warn(error);
        return false;
    }
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    // A file that could not be read is told so, never called a file of another kind.
    db::Connection probe;
    const bool opened = probe.open(copy, db::Connection::Mode::ReadOnly);
    const db::Lookup<bool> isProject = opened                      ? probe.hasTable(QStringLiteral("バージョン"))
                                       : db::failedOnContent(probe) ? db::Lookup<bool>::of(false)
                                                                    : db::Lookup<bool>::failure();
    if (isProject.failed()) {
        warn(db::failureText(QStringLiteral("参照拾いﾃﾞｰﾀを読み込めませんでした。"), probe));
        probe.close();
        QFile::remove(copy);
        return false;
    }
    probe.close();
    if (!isProject.value()) {
        QFile::remove(copy);
        common::dialogs().message(QStringLiteral("QMZ/ST Ver2の形式ではありません。"), QString(),
                                  common::Dialogs::Icon::None, common::Dialogs::Buttons::Ok,
                                  common::Dialogs::Answer::Ok);
        return false;
    }
    dropOther();
    if (!m_other.open(copy, true)) {
        QFile::remove(copy);
        warn(m_other.lastError());
        return false;
    }
    gTahiroiMode = true;
    RefBukkenFile = copy;
    m_viewed = &m_other;
    return true;
}

void TahiroiViewer::fillList(SheetIndexList &list, const SheetLists &openProjectLists)
{
    list.clear();
    if (!m_viewed) {
        list.setRowCount(IndexSpareRows);
        return;
    }
    indexLoad(list, *m_viewed, openProjectLists);
}

bool TahiroiViewer::Tahiroi_Select()
{
    if (!m_viewed) {
        return false;
    }
    project::ProjectDb &p = *m_viewed;
    db::Recordset &rs = p.rs(project::Slot::C1);
    if (!db::rewind(rs, QStringLiteral("PrimaryKey"))) {
        warn(db::failureText(QStringLiteral("参照拾いﾃﾞｰﾀを読み込めませんでした。"), p.connection()));
        return false;
    }
    bool isNumber = false;
    const int key = gTahiroiKey.trimmed().toInt(&isNumber);
    if (!isNumber || !rs.seek({key})) {
        if (rs.failed()) {
            warn(db::failureText(QStringLiteral("参照拾いﾃﾞｰﾀを読み込めませんでした。"), p.connection()));
            return false;
        }
        warn(QStringLiteral("選択した参照拾いﾃﾞｰﾀがありません。"));
        return false;
    }
    // A sheet shown without its rows, or with its codes undecoded, would look like the stored one.
    const bool listed = Hiroi_ListSet(p, project::SheetKind::TakeOff, lists);
    Hiroi_HeadDsp(doc, p, lists);
    if (!Hiroi_MeisaiDsp(doc, p, lists, key) || !listed) {
        warn(db::failureText(QStringLiteral("参照拾いﾃﾞｰﾀを読み込めませんでした。"), p.connection()));
        return false;
    }
    return true;
}

QString TahiroiViewer::viewerCaption() const
{
    return gTahiroiMode ? QStringLiteral("鉄骨拾い　") + RefBukkenFile : QStringLiteral("鉄骨拾い");
}

QString TahiroiViewer::listCaption() const
{
    return gTahiroiMode ? QStringLiteral("他拾い参照　") + RefBukkenFile : QStringLiteral("他拾い参照");
}

GridMove tahiroiEnterMove(int column, bool back)
{
    if (column < SheetCol::Memo || column > SheetCol::ResultName) {
        return {0, column};
    }
    if (!back) {
        static const int next[] = {0, 0, 3, 4, 5, 7, 7, 9, 9, 11, 11, 13, 13}; // by column 0..12
        if (column == SheetCol::ResultName) {
            return {1, 2};
        }
        return {0, column <= SheetCol::SizeDTenth ? next[column] : column + 1};
    }
    static const int previous[] = {0, 0, 0, 2, 3, 4, 5, 5, 7, 7, 9, 9, 11, 11, 13}; // by column 0..14
    if (column == SheetCol::Memo) {
        return {-1, 39};
    }
    return {0, column <= SheetCol::SunpouW ? previous[column] : column - 1};
}

int tahiroiEndColumn(InputMode inputMode)
{
    static const int last[InputModeCount] = {SheetCol::BunkaiYousetsu, SheetCol::TaikaKai,
                                             SheetCol::Shouryaku, SheetCol::Baisu};
    return last[modeIndex(inputMode)];
}

} // namespace qmz3::sheets
