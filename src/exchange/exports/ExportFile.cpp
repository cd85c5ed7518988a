/*
 * Implements the ExportFile steps in their required order: open checks the target and creates the
 * scratch file, writeLine appends bytes with CR LF, and commit finishes and renames it. Each
 * failure is worded through exportFailure, stored in m_error and cancels the scratch file. When
 * the file is not open, only the first error message is kept.
 */
#include "exchange/exports/ExportFile.h"

#include "common/AtomicFile.h"
#include "common/Platform.h"

#include <QFileInfo>

#include <cerrno>

namespace qmz3::exchange {

QString exportFailure(const QString &what, const QString &path, const QString &reason)
{
    // For example, what "A", path "x.csv" and reason "r" give "A: x.csv" followed by a newline and
    // "r".
    return what + QStringLiteral(": ") + path + u'\n' + reason;
}

ExportFile::ExportFile(const QString &target)
    : m_target(target), m_file(target)
{
}

ExportFile::~ExportFile() = default; // an uncommitted scratch file goes with m_file

bool ExportFile::fail(const QString &what, const QString &reason)
{
    // Returns false so that callers can return fail(...) directly.
    m_error = exportFailure(what, m_target, reason);
    m_file.cancel();
    return false;
}

bool ExportFile::open()
{
    const QFileInfo info(m_target);
    // A blank target, or a path with no file name part (such as one ending in a separator), is
    // refused before anything is created.
    if (m_target.trimmed().isEmpty() || info.fileName().isEmpty()) {
        return fail(QStringLiteral("出力ファイル名不正"), QStringLiteral("ファイル名がありません。"));
    }
    // Told in the words of every other output (the PDF, the workbook, the archives).
    if (!QFileInfo(info.absolutePath()).isDir()) {
        return fail(QStringLiteral("出力ファイル名不正"), common::fileWriteReason(info.absolutePath(), ENOENT));
    }
    // A target that is an existing folder cannot be replaced by a file.
    if (info.isDir()) {
        return fail(QStringLiteral("出力ファイル名不正"), common::fileWriteReason(info.absolutePath(), EISDIR));
    }
    QString reason;
    if (!m_file.create(&reason)) {
        return fail(QStringLiteral("出力ファイルを作成できません"), reason);
    }
    return true;
}

bool ExportFile::writeLine(const QByteArray &bytes)
{
    if (!m_file.isOpen()) {
        // An earlier, more precise failure is not overwritten by this one.
        if (m_error.isEmpty()) {
            m_error = exportFailure(QStringLiteral("出力ファイルが開いていません"), m_target, {});
        }
        return false;
    }
    // A short write of either the line or its CR LF counts as a failure.
    if (m_file.write(bytes) != bytes.size() || m_file.write("\r\n", 2) != 2) {
        return fail(QStringLiteral("出力ファイルに書き込めません"), m_file.reason());
    }
    return true;
}

bool ExportFile::commit()
{
    // This also catches a commit without a successful open.
    if (!m_file.isOpen()) {
        if (m_error.isEmpty()) {
            m_error = exportFailure(QStringLiteral("出力ファイルが開いていません"), m_target, {});
        }
        return false;
    }
    // Bytes held back until the end and refused then are a failed write like any other.
    if (!m_file.finish()) {
        return fail(QStringLiteral("出力ファイルに書き込めません"), m_file.reason());
    }
    QString reason;
    if (!m_file.commit(&reason)) {
        return fail(QStringLiteral("出力ファイルを置き換えられません"), reason);
    }
    return true;
}

} // namespace qmz3::exchange
