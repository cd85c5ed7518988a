#include "shell/FileRules.h"

#include <QFile>
#include <QFileInfo>

namespace qmz3::shell {

namespace {

const QString &dataSuffix()
{
    static const QString s = QStringLiteral("/QMZ3/ST/DATA");
    return s;
}

} // namespace

QString dataFolderMessage()
{
    return QStringLiteral("ﾌｧｲﾙのﾊﾟｽを '･･･/QMZ3/ST/DATA' にしてください");
}

QString folderOf(const QString &path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut < 0 ? QString() : path.left(cut);
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool IsDataFolder(const QString &folder)
{
    return folder.toUpper().endsWith(dataSuffix());
}

bool IsInDataFolder(const QString &path)
{
    const QString p = path.trimmed();
    if (!p.contains(u'/')) {
        return false;
    }
    return IsDataFolder(folderOf(p));
}

bool isReadOnlyFile(const QString &path)
{
    // By the permission bits, as the read-only attribute was a property of the file, not of
    // who asks (a superuser may write anything).
    return QFileInfo(path).isFile() && !(QFile::permissions(path) & QFileDevice::WriteOwner);
}

bool clearReadOnly(const QString &path)
{
    const QFileDevice::Permissions p = QFile::permissions(path);
    return QFile::setPermissions(path, p | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

bool nameFitsDerivedFiles(const QString &fileName)
{
    // The longest derived name is the journal of the scratch copy that a repair makes of its TEMP
    // copy: "." + ".repair-<12>-" + name + ".<12>.tmp" + "-journal".
    constexpr int longestAddition = 47;
    constexpr int nameLimit = 255;
    return QFile::encodeName(fileName).size() + longestAddition <= nameLimit;
}

QString nameTooLongMessage()
{
    return QStringLiteral("ﾌｧｲﾙ名が長すぎます。短い名前を指定してください。");
}

bool isRefusedNameChar(QChar c)
{
    static const QString refused = QStringLiteral("\"*./:;<>?\\|");
    return refused.contains(c);
}

NewName checkNewName(const QString &folder, const QString &sourceStem, const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        return {NewNameCheck::Blank, {}};
    }
    if (name.compare(sourceStem.trimmed(), Qt::CaseInsensitive) == 0) {
        return {NewNameCheck::Same, {}};
    }
    const bool hasExtension = name.endsWith(QStringLiteral(".SD3"), Qt::CaseInsensitive);
    if (name.contains(u'.') && !hasExtension) {
        return {NewNameCheck::BadExtension, {}};
    }
    // A pasted name must not lead out of the project's folder or hide the file.
    const QString stem = hasExtension ? name.chopped(4) : name;
    if (stem.trimmed().isEmpty() || stem.startsWith(u'.')) {
        return {NewNameCheck::BadName, {}};
    }
    for (const QChar c : stem) {
        if ((c != u'.' && isRefusedNameChar(c)) || c.category() == QChar::Other_Control) {
            return {NewNameCheck::BadName, {}};
        }
    }
    const QString fileName = name + (hasExtension ? QString() : QStringLiteral(".SD3"));
    if (!nameFitsDerivedFiles(fileName)) {
        return {NewNameCheck::TooLong, {}};
    }
    return {NewNameCheck::Ok, folder + u'/' + fileName};
}

QString newNameMessage(NewNameCheck check)
{
    switch (check) {
    case NewNameCheck::Blank:
        return QStringLiteral("新ﾌｧｲﾙ名を入力して下さい。");
    case NewNameCheck::Same:
        return QStringLiteral("元ﾌｧｲﾙ名と新ﾌｧｲﾙ名が同じです。");
    case NewNameCheck::BadExtension:
        return QStringLiteral("拡張子を<.SD3>にしてください");
    case NewNameCheck::BadName:
        return QStringLiteral("新ﾌｧｲﾙ名に使用できない文字が含まれています。");
    case NewNameCheck::TooLong:
        return nameTooLongMessage();
    case NewNameCheck::Ok:
        break;
    }
    return {};
}

} // namespace qmz3::shell
