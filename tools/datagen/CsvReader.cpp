#include "datagen/CsvReader.h"

namespace qmz3::datagen {

bool CsvReader::parse(const QString &text)
{
    m_records.clear();
    m_error.clear();

    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    // A byte-order mark is not part of the first column's name.
    if (n > 0 && text.at(0) == QChar(0xFEFF))
        i = 1;

    Record record;
    record.line = line;
    bool recordHasContent = false;

    auto endRecord = [&]() {
        // A blank line (nothing at all between two breaks) is no record.
        if (recordHasContent)
            m_records.append(record);
        record = Record();
        record.line = line;
        recordHasContent = false;
    };

    while (i <= n) {
        if (i == n) {
            endRecord();
            break;
        }
        QVariant field;
        if (text.at(i) == u'"') {
            const int startLine = line;
            QString value;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = text.at(i);
                if (c == u'"') {
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        value += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (c == u'\n')
                    ++line;
                value += c;
                ++i;
            }
            if (!closed) {
                m_error = QStringLiteral("line %1: quoted field not closed").arg(startLine);
                return false;
            }
            if (i < n && text.at(i) != u',' && text.at(i) != u'\n' && text.at(i) != u'\r') {
                m_error = QStringLiteral("line %1: text after a closing quote").arg(line);
                return false;
            }
            field = value;
        } else {
            const qsizetype start = i;
            while (i < n && text.at(i) != u',' && text.at(i) != u'\n' && text.at(i) != u'\r') {
                if (text.at(i) == u'"') {
                    m_error = QStringLiteral("line %1: quote inside an unquoted field").arg(line);
                    return false;
                }
                ++i;
            }
            if (i > start)
                field = text.mid(start, i - start);
        }
        record.fields.append(field);
        recordHasContent = recordHasContent || !field.isNull() || record.fields.size() > 1;

        if (i == n) {
            endRecord();
            break;
        }
        const QChar sep = text.at(i);
        if (sep == u',') {
            ++i;
            recordHasContent = true;
            // A comma at the very end still opens one last, empty field.
            if (i == n) {
                record.fields.append(QVariant());
                endRecord();
                break;
            }
            continue;
        }
        // Record break: CRLF or LF (a lone CR counts as a break too).
        if (sep == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        ++i;
        ++line;
        endRecord();
        if (i == n)
            break;
    }
    return true;
}

} // namespace qmz3::datagen
