#include "exchange/jet/JetFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <vector>

// glib must come first: the mdbtools header includes it inside its extern "C" block, where glib's
// C++ templates may not stand.
#include <glib.h>
#include <mdbtools.h>

namespace qmz3::exchange {

namespace {

// Memo texts are read whole up to this many bytes (UTF-8) each.
constexpr size_t kBindSize = 65536;

MdbHandle *handle(void *p)
{
    return static_cast<MdbHandle *>(p);
}

JetType jetType(int colType)
{
    switch (colType) {
    case MDB_BOOL:
        return JetType::Boolean;
    case MDB_BYTE:
        return JetType::Byte;
    case MDB_INT:
        return JetType::Integer;
    case MDB_LONGINT:
        return JetType::Long;
    case MDB_MONEY:
        return JetType::Currency;
    case MDB_FLOAT:
        return JetType::Single;
    case MDB_DOUBLE:
        return JetType::Double;
    case MDB_DATETIME:
        return JetType::DateTime;
    case MDB_BINARY:
        return JetType::Binary;
    case MDB_TEXT:
        return JetType::Text;
    case MDB_OLE:
        return JetType::Ole;
    case MDB_MEMO:
        return JetType::Memo;
    case MDB_REPID:
        return JetType::Guid;
    case MDB_NUMERIC:
        return JetType::Numeric;
    default:
        return JetType::Other;
    }
}

// A Jet date is days since 1899-12-30; the fraction is the time of day, counted forward from
// midnight even for days before 1899-12-30.
QDateTime jetDate(double value)
{
    const double whole = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - whole) * 86400000.0);
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    if (ms >= 86400000) {
        ms -= 86400000;
        date = date.addDays(1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// A Single as the shortest decimal that reads back as the same Single, so 0.1 stays 0.1 and does
// not become 0.100000001490116.
double singleValue(float f)
{
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, f);
    if (ec != std::errc()) {
        return f;
    }
    return QByteArray(text, end - text).toDouble();
}

QVariant fieldValue(MdbHandle *mdb, const MdbColumn *col, const char *bound, int boundLength)
{
    const QByteArray text(bound, boundLength);
    switch (col->col_type) {
    case MDB_BOOL:
        return QVariant(qint64(text == "1" ? -1 : 0));
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return QVariant(text.toLongLong());
    case MDB_MONEY:
    case MDB_NUMERIC:
        return QVariant(text.toDouble());
    case MDB_FLOAT:
        return QVariant(singleValue(mdb_get_single(mdb->pg_buf, col->cur_value_start)));
    case MDB_DOUBLE:
        return QVariant(mdb_get_double(mdb->pg_buf, col->cur_value_start));
    case MDB_DATETIME:
        return QVariant(jetDate(mdb_get_double(mdb->pg_buf, col->cur_value_start)));
    case MDB_BINARY:
        return QVariant(QByteArray(reinterpret_cast<const char *>(mdb->pg_buf) + col->cur_value_start,
                                   col->cur_value_len));
    case MDB_OLE:
        // Pictures and documents: nothing of the Ver.2 data lies in such columns.
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(text));
    }
}

// Frees a table definition at the end of a scope.
struct TableDef
{
    MdbTableDef *def = nullptr;
    ~TableDef()
    {
        if (def) {
            mdb_free_tabledef(def);
        }
    }
};

} // namespace

JetFile::~JetFile()
{
    close();
}

bool JetFile::open(const QString &path, const QByteArray &jet3CodePage)
{
    close();
    m_error.clear();
    m_path = path;
    if (!QFileInfo(path).isFile()) {
        m_error = path + QStringLiteral(" が見つかりません。");
        return false;
    }
    // The library takes the Jet 3 code page from the environment when it opens a file.
    const QByteArray charsetVariable("MDB_JET3_CHARSET");
    const bool hadCharset = qEnvironmentVariableIsSet(charsetVariable.constData());
    const QByteArray oldCharset = qgetenv(charsetVariable.constData());
    qputenv(charsetVariable.constData(), jet3CodePage);
    MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (hadCharset) {
        qputenv(charsetVariable.constData(), oldCharset);
    } else {
        qunsetenv(charsetVariable.constData());
    }
    if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE)) {
        if (mdb) {
            mdb_close(mdb);
        }
        m_error = path + QStringLiteral(" はJetデータベースではありません。");
        return false;
    }
    mdb_set_bind_size(mdb, kBindSize);
    mdb_set_boolean_fmt_numbers(mdb);
    m_mdb = mdb;
    return true;
}

void JetFile::close()
{
    if (m_mdb) {
        mdb_close(handle(m_mdb));
        m_mdb = nullptr;
    }
}

int JetFile::jetVersion() const
{
    if (!m_mdb) {
        return 0;
    }
    return handle(m_mdb)->f->jet_version == MDB_VER_JET3 ? 3 : handle(m_mdb)->f->jet_version + 3;
}

QStringList JetFile::tables()
{
    QStringList names;
    if (!m_mdb) {
        return names;
    }
    MdbHandle *mdb = handle(m_mdb);
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry)) {
            names << QString::fromUtf8(entry->object_name);
        }
    }
    return names;
}

void *JetFile::findTable(const QString &table)
{
    if (!m_mdb) {
        m_error = QStringLiteral("Jetデータベースが開かれていません。");
        return nullptr;
    }
    MdbHandle *mdb = handle(m_mdb);
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry) &&
            QString::fromUtf8(entry->object_name).compare(table, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    m_error = QFileInfo(m_path).fileName() + QStringLiteral(" にテーブル「") + table +
              QStringLiteral("」がありません。");
    return nullptr;
}

bool JetFile::columns(const QString &table, QList<JetColumn> *columns)
{
    columns->clear();
    auto *entry = static_cast<MdbCatalogEntry *>(findTable(table));
    if (!entry) {
        return false;
    }
    TableDef t{mdb_read_table(entry)};
    if (!t.def || !mdb_read_columns(t.def)) {
        m_error = QStringLiteral("テーブル「") + table + QStringLiteral("」を読めません。");
        return false;
    }
    for (unsigned c = 0; c < t.def->num_cols; ++c) {
        const auto *col = static_cast<const MdbColumn *>(g_ptr_array_index(t.def->columns, c));
        columns->append({QString::fromUtf8(col->name), jetType(col->col_type), col->col_size});
    }
    return true;
}

bool JetFile::rows(const QString &table, const std::function<bool(const QVariantList &row)> &each)
{
    auto *entry = static_cast<MdbCatalogEntry *>(findTable(table));
    if (!entry) {
        return false;
    }
    MdbHandle *mdb = handle(m_mdb);
    TableDef t{mdb_read_table(entry)};
    if (!t.def || !mdb_read_columns(t.def) || t.def->num_cols > MDB_MAX_COLS) {
        m_error = QStringLiteral("テーブル「") + table + QStringLiteral("」を読めません。");
        return false;
    }
    const unsigned count = t.def->num_cols;
    std::vector<std::vector<char>> buffers(count, std::vector<char>(kBindSize + 1));
    std::vector<int> lengths(count, 0);
    for (unsigned c = 0; c < count; ++c) {
        mdb_bind_column(t.def, int(c) + 1, buffers[c].data(), &lengths[c]);
    }
    mdb_rewind_table(t.def);
    std::vector<MdbField> fields(MDB_MAX_COLS);
    QVariantList row;
    while (mdb_fetch_row(t.def)) {
        // The bound texts cannot tell Null from an empty text; the row's null mask can.
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(mdb, int(t.def->cur_row) - 1, &start, &size) != 0 ||
            mdb_crack_row(t.def, start, size, fields.data()) != int(count)) {
            m_error = QStringLiteral("テーブル「") + table + QStringLiteral("」の行を読めません。");
            return false;
        }
        row.clear();
        for (unsigned c = 0; c < count; ++c) {
            const auto *col = static_cast<const MdbColumn *>(g_ptr_array_index(t.def->columns, c));
            // A Yes/No column has no null mask bit of its own: the bit is its value.
            if (fields[c].is_null && col->col_type != MDB_BOOL) {
                row.append(QVariant());
            } else {
                row.append(fieldValue(mdb, col, buffers[c].data(), lengths[c]));
            }
        }
        if (!each(row)) {
            break;
        }
    }
    return true;
}

} // namespace qmz3::exchange
