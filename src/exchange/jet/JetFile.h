#pragma once

#include "exchange/jet/Ver2Source.h"

#include <QByteArray>
#include <QString>

namespace qmz3::exchange {

// A Jet database file (Ver.2 projects and masters, Access 97 and 2000 files) read through the
// mdbtools library. Read only: the file is never written.
class JetFile final : public Ver2Source
{
public:
    JetFile() = default;
    ~JetFile() override;
    JetFile(const JetFile &) = delete;
    JetFile &operator=(const JetFile &) = delete;

    // Opens the file. Jet 3 files store texts in the code page of the machine that wrote them;
    // the Ver.2 program ran on Japanese Windows, hence CP932 unless told otherwise (Jet 4 stores
    // Unicode and ignores it). False, with error(), when the file is missing or is not a Jet
    // database.
    [[nodiscard]] bool open(const QString &path, const QByteArray &jet3CodePage = "CP932");
    void close();
    [[nodiscard]] bool isOpen() const { return m_mdb != nullptr; }
    // 3 or 4 (later numbers for the Access 2007 and newer formats); 0 when closed.
    int jetVersion() const;

    QStringList tables() override;
    [[nodiscard]] bool columns(const QString &table, QList<JetColumn> *columns) override;
    [[nodiscard]] bool rows(const QString &table, const std::function<bool(const QVariantList &row)> &each) override;
    QString error() const override { return m_error; }

private:
    void *m_mdb = nullptr; // MdbHandle, kept out of this header with its glib types
    QString m_path;
    QString m_error;

    void *findTable(const QString &table); // MdbCatalogEntry, null after the error when missing
};

} // namespace qmz3::exchange
