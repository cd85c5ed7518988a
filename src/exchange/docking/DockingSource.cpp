#include "exchange/docking/Docking.h"

#include "common/Log.h"
#include "db/DatabaseFiles.h"
#include "project/Upgrade.h"
#include "project/ViewerCopies.h"

#include <QFile>
#include <QFileInfo>

namespace qmz3::exchange {

using namespace Qt::StringLiterals;

bool DockingSource::open(const QString &chosenFile, const QString &tempDir)
{
    close();
    m_error.clear();
    if (!QFileInfo(chosenFile).isFile()) {
        m_error = chosenFile + u" が見つかりません。"_s;
        return false;
    }
    // A copy named as the other-project viewer names its copies: never taken for a work copy, and
    // removed at the next start should the program end before it does.
    m_copy = project::freeViewerCopyPath(tempDir, chosenFile);
    QString why;
    if (!db::copyDatabase(chosenFile, m_copy, &why)) {
        m_error = chosenFile + u" を読めませんでした。\n"_s + why;
        m_copy.clear();
        return false;
    }
    QFile::setPermissions(m_copy, QFile::ReadOwner | QFile::WriteOwner);
    // The columns later releases added are added to the copy, so that an older project docks as it
    // would open.
    if (!m_cn.open(m_copy, db::Connection::Mode::ReadWrite)) {
        m_error = db::failedOnContent(m_cn) ? chosenFile + u" は物件ファイルではありません。"_s
                                            : db::failureText(chosenFile + u" を読めませんでした。"_s, m_cn);
        close();
        return false;
    }
    const db::Lookup<bool> isProject = m_cn.hasTable(u"バージョン"_s);
    if (isProject.failed() || (isProject.value() && !project::UpgradeBukkenFile(m_cn))) {
        m_error = db::failureText(chosenFile + u" を読めませんでした。"_s, m_cn);
        close();
        return false;
    }
    if (!isProject.value()) {
        m_error = chosenFile + u" は物件ファイルではありません。"_s;
        close();
        return false;
    }
    m_cn.close();
    if (!m_cn.open(m_copy, db::Connection::Mode::ReadOnly)) {
        m_error = db::failureText(chosenFile + u" を読めませんでした。"_s, m_cn.lastError(), m_cn.lastErrorCode());
        close();
        return false;
    }
    return true;
}

void DockingSource::close()
{
    if (m_cn.isOpen()) {
        m_cn.close();
    }
    if (!m_copy.isEmpty() && !db::removeDatabase(m_copy)) {
        qCWarning(lcIo) << "cannot remove the docking copy" << m_copy;
    }
    m_copy.clear();
}

} // namespace qmz3::exchange
