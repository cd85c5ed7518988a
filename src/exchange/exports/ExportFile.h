#pragma once

#include "common/AtomicFile.h"

#include <QByteArray>
#include <QString>

namespace qmz3::exchange {

// The output file of an export. Lines go to a scratch file in the target's folder; commit()
// renames it over the target. Until then an existing file of that name stays as it was, and a
// failed or abandoned export leaves nothing behind (the destructor removes the scratch file).
// Every failure is kept in error(): what failed, the path and the reason.
class ExportFile
{
public:
    explicit ExportFile(const QString &target);
    ~ExportFile();
    ExportFile(const ExportFile &) = delete;
    ExportFile &operator=(const ExportFile &) = delete;

    // Checks the folder and creates the scratch file.
    [[nodiscard]] bool open();
    // Writes the bytes followed by CR LF.
    [[nodiscard]] bool writeLine(const QByteArray &bytes);
    // Flushes the scratch file and renames it over the target.
    [[nodiscard]] bool commit();

    QString target() const { return m_target; }
    QString error() const { return m_error; }

private:
    [[nodiscard]] bool fail(const QString &what, const QString &reason);

    QString m_target;
    common::SaveFile m_file;
    QString m_error;
};

// "<what>: <path>\n<reason>", the text of every export failure.
QString exportFailure(const QString &what, const QString &path, const QString &reason);

} // namespace qmz3::exchange
