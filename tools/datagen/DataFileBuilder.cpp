#include "datagen/DataFileBuilder.h"

#include "common/AtomicFile.h"
#include "common/Currency.h"
#include "datagen/CsvReader.h"
#include "db/Connection.h"
#include "db/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace qmz3::datagen {

namespace {

enum class Kind { Text, Integer, Currency, Real };

Kind kindOf(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.contains(u"INT"))
        return Kind::Integer;
    if (t.startsWith(u"CURRENCY"))
        return Kind::Currency;
    if (t.startsWith(u"REAL") || t.startsWith(u"DOUBLE") || t.startsWith(u"FLOAT"))
        return Kind::Real;
    return Kind::Text;
}

bool readText(const QString &path, QString *text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    *text = QString::fromUtf8(file.readAll());
    return true;
}

// Converts one CSV field for its column; a null field stays NULL whatever the type.
bool convert(const QVariant &field, Kind kind, QVariant *out)
{
    if (field.isNull()) {
        *out = QVariant();
        return true;
    }
    const QString text = field.toString();
    bool ok = false;
    switch (kind) {
    case Kind::Text:
        *out = text;
        return true;
    case Kind::Integer: {
        const qlonglong v = text.trimmed().toLongLong(&ok);
        *out = v;
        return ok;
    }
    case Kind::Currency: {
        // More than four decimals would be rounded silently by the column; refuse them instead.
        static const QRegularExpression form(QStringLiteral("^\\s*[-+]?\\d+(\\.\\d{1,4})?\\s*$"));
        if (!form.match(text).hasMatch())
            return false;
        const common::Currency c = common::Currency::fromString(text, &ok);
        *out = c.toVariant();
        return ok;
    }
    case Kind::Real: {
        const double v = text.trimmed().toDouble(&ok);
        *out = v;
        return ok;
    }
    }
    return false;
}

} // namespace

bool DataFileBuilder::fail(const QString &text)
{
    m_error = text;
    return false;
}

bool DataFileBuilder::loadCsv(db::Connection &connection, const QString &table, const QString &csvText)
{
    const db::Lookup<bool> there = connection.hasTable(table);
    if (there.failed())
        return fail(QStringLiteral("cannot read the schema: ") + connection.lastError());
    if (!there.value())
        return fail(QStringLiteral("no table \"%1\" in the schema").arg(table));

    CsvReader reader;
    if (!reader.parse(csvText))
        return fail(reader.error());
    const auto &records = reader.records();
    if (records.isEmpty())
        return true;

    QHash<QString, Kind> kinds;
    const db::Lookup<QList<db::ColumnInfo>> columns = connection.columns(table);
    if (columns.failed())
        return fail(QStringLiteral("cannot read the columns of \"%1\": ").arg(table) + connection.lastError());
    for (const db::ColumnInfo &c : columns.value())
        kinds.insert(c.name, kindOf(c.declaredType));

    QStringList names;
    QList<Kind> fieldKinds;
    QStringList quoted;
    QStringList marks;
    for (const QVariant &f : records.first().fields) {
        const QString name = f.toString();
        if (!kinds.contains(name))
            return fail(QStringLiteral("line 1: table \"%1\" has no column \"%2\"").arg(table, name));
        if (names.contains(name))
            return fail(QStringLiteral("line 1: column \"%1\" named twice").arg(name));
        names.append(name);
        fieldKinds.append(kinds.value(name));
        quoted.append(db::quoteIdentifier(name));
        marks.append(QStringLiteral("?%1").arg(marks.size() + 1));
    }

    db::Statement insert =
        connection.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(db::quoteIdentifier(table), quoted.join(u','), marks.join(u',')));
    if (!insert.isValid())
        return fail(insert.errorText());

    for (qsizetype r = 1; r < records.size(); ++r) {
        const CsvReader::Record &record = records.at(r);
        if (record.fields.size() != names.size())
            return fail(QStringLiteral("line %1: %2 fields where the header names %3")
                            .arg(record.line)
                            .arg(record.fields.size())
                            .arg(names.size()));
        insert.reset();
        for (qsizetype c = 0; c < names.size(); ++c) {
            QVariant value;
            if (!convert(record.fields.at(c), fieldKinds.at(c), &value))
                return fail(QStringLiteral("line %1: \"%2\" is no value for column \"%3\"")
                                .arg(record.line)
                                .arg(record.fields.at(c).toString(), names.at(c)));
            insert.bind(int(c) + 1, value);
        }
        if (!insert.exec())
            return fail(QStringLiteral("line %1: %2").arg(record.line).arg(insert.errorText()));
    }
    return true;
}

bool DataFileBuilder::build(const QString &schemaPath, const QString &contentsDir, const QString &target)
{
    m_error.clear();
    QString schema;
    if (!readText(schemaPath, &schema, &m_error))
        return false;

    const QString scratch = common::scratchPathFor(target);
    {
        db::Connection connection;
        if (!connection.open(scratch, db::Connection::Mode::Create))
            return fail(QStringLiteral("%1: %2").arg(scratch, connection.lastError()));
        db::Transaction transaction(connection);
        if (!connection.execScript(schema)) {
            m_error = QStringLiteral("%1: %2").arg(schemaPath, connection.lastError());
            transaction.rollback();
            connection.close();
            QFile::remove(scratch);
            return false;
        }

        const QDir dir(contentsDir);
        const QStringList csvs = dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
        const QStringList scripts = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        bool ok = true;
        for (const QString &name : csvs) {
            QString text;
            const QString path = dir.filePath(name);
            if (!readText(path, &text, &m_error)) {
                ok = false;
                break;
            }
            if (!loadCsv(connection, QFileInfo(name).completeBaseName(), text)) {
                m_error = QStringLiteral("%1: %2").arg(path, m_error);
                ok = false;
                break;
            }
        }
        for (qsizetype i = 0; ok && i < scripts.size(); ++i) {
            QString text;
            const QString path = dir.filePath(scripts.at(i));
            if (!readText(path, &text, &m_error) || !connection.execScript(text)) {
                if (m_error.isEmpty())
                    m_error = QStringLiteral("%1: %2").arg(path, connection.lastError());
                ok = false;
            }
        }
        if (!ok || !transaction.commit()) {
            if (m_error.isEmpty())
                m_error = connection.lastError();
            transaction.rollback();
            connection.close();
            QFile::remove(scratch);
            return false;
        }
        connection.close();
    }
    // Shipped files start compact: a scratch copy written by VACUUM INTO replaces the build file.
    QString error;
    if (!db::compactFile(scratch, &error) || !common::replaceWithScratch(scratch, target, &error)) {
        QFile::remove(scratch);
        return fail(error);
    }
    return true;
}

} // namespace qmz3::datagen
