#include "exchange/exports/ExportFile.h"

#include "common/AtomicFile.h"
#include "common/Log.h"
#include "common/Platform.h"
#include "db/Connection.h"

#include <QFileInfo>

#include <cerrno>

namespace qmz3::exchange {

QString exportFailure(const QString &what, const QString &path, const QString &reason)
{
    return what + QStringLiteral(": ") + path + u'\n' + reason;
}

QString databaseReason(const db::Connection &connection)
{
    qCWarning(lcDb).noquote() << connection.lastError();
    const QString reason = db::errorReason(connection.lastErrorCode());
    return reason.isEmpty() ? QStringLiteral("データベースの処理に失敗しました。") : reason;
}

ExportFile::ExportFile(const QString &target)
    : m_target(target)
{
}

ExportFile::~ExportFile()
{
    if (m_file.isOpen()) {
        m_file.close();
    }
    if (!m_committed && !m_scratch.isEmpty()) {
        QFile::remove(m_scratch);
    }
}

QString ExportFile::systemReason() const
{
    // The system's own text is English: the user reads the reason in Japanese.
    return common::fileWriteReason(QFileInfo(m_target).absolutePath(), errno);
}

bool ExportFile::fail(const QString &what, const QString &reason)
{
    m_error = exportFailure(what, m_target, reason);
    if (m_file.isOpen()) {
        m_file.close();
    }
    if (!m_scratch.isEmpty()) {
        QFile::remove(m_scratch);
        m_scratch.clear();
    }
    return false;
}

bool ExportFile::open()
{
    const QFileInfo info(m_target);
    if (m_target.trimmed().isEmpty() || info.fileName().isEmpty()) {
        return fail(QStringLiteral("出力ファイル名不正"), QStringLiteral("ファイル名がありません。"));
    }
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists()) {
        return fail(QStringLiteral("出力ファイル名不正"), QStringLiteral("フォルダ %1 がありません。").arg(folder.filePath()));
    }
    if (!folder.isDir()) {
        return fail(QStringLiteral("出力ファイル名不正"), QStringLiteral("%1 はフォルダではありません。").arg(folder.filePath()));
    }
    if (info.isDir()) {
        return fail(QStringLiteral("出力ファイル名不正"), QStringLiteral("同じ名前のフォルダがあります。"));
    }
    m_scratch = common::scratchPathFor(m_target);
    m_file.setFileName(m_scratch);
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return fail(QStringLiteral("出力ファイルを作成できません"), systemReason());
    }
    return true;
}

bool ExportFile::writeLine(const QByteArray &bytes)
{
    if (!m_file.isOpen()) {
        if (m_error.isEmpty()) {
            m_error = exportFailure(QStringLiteral("出力ファイルが開いていません"), m_target, {});
        }
        return false;
    }
    errno = 0;
    if (m_file.write(bytes) != bytes.size() || m_file.write("\r\n", 2) != 2) {
        return fail(QStringLiteral("出力ファイルに書き込めません"), systemReason());
    }
    return true;
}

bool ExportFile::commit()
{
    if (!m_file.isOpen()) {
        if (m_error.isEmpty()) {
            m_error = exportFailure(QStringLiteral("出力ファイルが開いていません"), m_target, {});
        }
        return false;
    }
    errno = 0;
    if (!m_file.flush()) {
        return fail(QStringLiteral("出力ファイルに書き込めません"), systemReason());
    }
    m_file.close();
    QString reason;
    const QString scratch = m_scratch;
    m_scratch.clear(); // replaceWithScratch removes it on failure
    if (!common::replaceWithScratch(scratch, m_target, &reason)) {
        return fail(QStringLiteral("出力ファイルを置き換えられません"), reason);
    }
    m_committed = true;
    return true;
}

} // namespace qmz3::exchange
