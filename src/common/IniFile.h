#pragma once

#include <QString>

#include <optional>

namespace qmz3::common {

// A settings file in standard INI layout ("[section]" lines, then "key=value" lines), stored in
// CP932. Section and key names compare case-insensitively; the first of duplicates counts. Lines
// the file holds besides the one written (comments, other sections) are kept byte for byte.
class IniFile
{
public:
    explicit IniFile(const QString &path) : m_path(path) {}
    const QString &path() const { return m_path; }

    // The value exactly as it stands after the first "=" (blanks kept), cut to 254 bytes at a
    // character boundary; nothing when the file, the section or the key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;

    // Sets the key, adding the section and the key when missing and creating the file when the
    // folder exists. The file is replaced safely (scratch file, then rename). False when the file
    // cannot be written, or when a name or the value would break the layout (a line break in any
    // of them, "]" in the section, "=" in the key, an empty section or key).
    [[nodiscard]] bool setValue(const QString &section, const QString &key, const QString &value);

    static constexpr int MaxValueBytes = 254;

private:
    QString m_path;
};

// ZEREVARA.ini in the SYSTEM folder.
QString iniFilePath();

// The value of a key in ZEREVARA.ini with NUL characters removed and trailing blanks cut. A missing
// or empty value gives the default: "85" for section "画面", key "ズーム", else "".
QString ReadIni(const QString &section, const QString &key);
// Non-zero when the value was written, 0 when the write failed. Shows nothing.
int WriteIni(const QString &section, const QString &key, const QString &value);

} // namespace qmz3::common
