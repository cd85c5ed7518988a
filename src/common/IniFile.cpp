#include "common/IniFile.h"

#include "common/AtomicFile.h"
#include "common/ByteText.h"
#include "common/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace qmz3::common {

namespace {

// The file's lines as raw bytes, without their line ends.
struct Lines
{
    QList<QByteArray> lines;
    QByteArray eol = QByteArrayLiteral("\r\n");
};

bool readLines(const QString &path, Lines *out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray all = f.readAll();
    if (!all.isEmpty() && !all.contains("\r\n") && all.contains('\n')) {
        out->eol = QByteArrayLiteral("\n");
    }
    out->lines = all.split('\n');
    if (!out->lines.isEmpty() && out->lines.last().isEmpty()) {
        out->lines.removeLast();
    }
    for (QByteArray &line : out->lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    return true;
}

// The section named by a "[name]" line, or nothing for other lines.
std::optional<QString> sectionOf(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    if (!t.startsWith('[')) {
        return std::nullopt;
    }
    const qsizetype close = t.indexOf(']');
    if (close < 0) {
        return std::nullopt;
    }
    return fromCp932(t.mid(1, close - 1)).trimmed();
}

// Key and raw value of a "key=value" line.
bool keyValueOf(const QByteArray &line, QString *key, QByteArray *value)
{
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';')) {
        return false;
    }
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) {
        return false;
    }
    *key = fromCp932(line.left(eq)).trimmed();
    *value = line.mid(eq + 1);
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

} // namespace

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    Lines file;
    if (!readLines(m_path, &file)) {
        return std::nullopt;
    }
    bool inSection = false;
    for (const QByteArray &line : std::as_const(file.lines)) {
        if (const auto name = sectionOf(line)) {
            if (inSection) {
                return std::nullopt; // the first section of that name decides
            }
            inSection = sameName(*name, section);
            continue;
        }
        QString k;
        QByteArray v;
        if (inSection && keyValueOf(line, &k, &v) && sameName(k, key)) {
            return CutByteWidth(MaxValueBytes, fromCp932(v));
        }
    }
    return std::nullopt;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty() || hasLineBreak(section) ||
        hasLineBreak(key) || hasLineBreak(value) || section.contains(u']') || key.contains(u'=')) {
        return false;
    }
    const QFileInfo info(m_path);
    if (!info.absoluteDir().exists()) {
        return false;
    }
    Lines file;
    if (info.exists() && !readLines(m_path, &file)) {
        return false;
    }
    const QByteArray entry = toCp932(key) + '=' + toCp932(value);

    qsizetype sectionStart = -1; // line after the section's header
    qsizetype sectionEnd = -1;   // line after its last non-blank line
    qsizetype keyLine = -1;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const QByteArray &line = file.lines[i];
        if (const auto name = sectionOf(line)) {
            if (sectionStart >= 0) {
                break;
            }
            if (sameName(*name, section)) {
                sectionStart = sectionEnd = i + 1;
            }
            continue;
        }
        if (sectionStart < 0) {
            continue;
        }
        if (!line.trimmed().isEmpty()) {
            sectionEnd = i + 1;
        }
        QString k;
        QByteArray v;
        if (keyValueOf(line, &k, &v) && sameName(k, key)) {
            keyLine = i;
            break;
        }
    }
    if (keyLine >= 0) {
        file.lines[keyLine] = entry;
    } else if (sectionStart >= 0) {
        file.lines.insert(sectionEnd, entry);
    } else {
        if (!file.lines.isEmpty() && !file.lines.last().trimmed().isEmpty()) {
            file.lines.append(QByteArray());
        }
        file.lines.append('[' + toCp932(section) + ']');
        file.lines.append(entry);
    }

    SaveFile out(m_path);
    if (!out.create()) {
        return false;
    }
    for (const QByteArray &line : std::as_const(file.lines)) {
        out.write(line);
        out.write(file.eol);
    }
    return out.commit();
}

QString iniFilePath()
{
    return systemDir() + QStringLiteral("/ZEREVARA.ini");
}

QString ReadIni(const QString &section, const QString &key)
{
    const std::optional<QString> raw = IniFile(iniFilePath()).value(section, key);
    if (!raw || raw->isEmpty()) {
        if (section == QStringLiteral("画面") && key == QStringLiteral("ズーム")) {
            return QStringLiteral("85");
        }
        return {};
    }
    QString v = *raw;
    v.remove(QChar(u'\0'));
    while (v.endsWith(u' ')) {
        v.chop(1);
    }
    return v;
}

int WriteIni(const QString &section, const QString &key, const QString &value)
{
    return IniFile(iniFilePath()).setValue(section, key, value) ? 1 : 0;
}

} // namespace qmz3::common
