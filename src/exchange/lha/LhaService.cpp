/*
 * Runs archiver command lines against the LHA reader and writer: Unlha splits a line with
 * splitWords, parses it with parseLhaCommandLine, then either packs the named files or extracts a
 * whole archive into one folder. An extraction runs every check before it writes anything: a name
 * must be plain, names must be unique, names must be absent from the folder, and the declared
 * sizes must fit the free space. One process-wide counter marks a command as running, so a command
 * started while another runs gets LhaBusy. LhaCompress and LHAMelted build such a line from their
 * paths, run it and show messages, and return true on failure.
 */
#include "exchange/lha/LhaService.h"

#include "common/Dialogs.h"
#include "exchange/lha/LhaArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <atomic>

namespace qmz3::exchange {

namespace {

// Count of commands in progress. Only the call that raises it from 0 goes on to run, and
// UnlhaGetRunning reads it.
std::atomic<int> g_running{0};

// What the members decode to, and what the folder has room for; unknown room lets the writes tell.
bool fitsInto(const QList<LhaMember> &members, const QString &folder, const common::FreeBytesProbe &freeBytes)
{
    // A given probe replaces the platform query. An empty optional means the room is unknown, and
    // the extraction then goes ahead.
    const std::optional<std::int64_t> free = freeBytes ? freeBytes(folder) : common::freeBytesOf(folder);
    if (!free) {
        return true;
    }
    // Sum of the declared sizes. Members of 3 and 5 bytes need 8, which a folder with 7 free bytes
    // refuses. A negative free count also refuses.
    std::uint64_t needed = 0;
    for (const LhaMember &m : members) {
        needed += m.size;
    }
    return *free >= 0 && needed <= std::uint64_t(*free);
}

// Marks the archiver busy for the length of one command.
class RunningGuard
{
public:
    // fetch_add returns the count before this call, so only the call that finds it at 0 has
    // entered.
    RunningGuard() : m_entered(g_running.fetch_add(1) == 0) {}
    // Decrements on every exit, also when entry was refused, which balances the constructor's
    // increment in both cases.
    ~RunningGuard() { g_running.fetch_sub(1); }
    bool entered() const { return m_entered; }

private:
    bool m_entered;
};

// Splits on blanks only. A double quote toggles quoting anywhere in a word and is dropped, so a"b
// c" gives the one word ab c. "" gives an empty word, because the quote sets hasWord. ok is false
// when a quote is left open.
QStringList splitWords(const QString &line, bool *ok)
{
    QStringList words;
    QString word;
    bool inQuotes = false;
    bool hasWord = false;
    for (const QChar c : line) {
        if (c == u'"') {
            inQuotes = !inQuotes;
            hasWord = true;
        } else if (c == u' ' && !inQuotes) {
            if (hasWord) {
                words.append(word);
                word.clear();
                hasWord = false;
            }
        } else {
            word.append(c);
            hasWord = true;
        }
    }
    if (hasWord) {
        words.append(word);
    }
    *ok = !inQuotes;
    return words;
}

// Each path must be an existing plain file, stored under its bare name. The duplicate test runs
// before writeLhaArchive, so a clash writes nothing: /a/x.txt and /b/x.txt both store as x.txt and
// give LhaDuplicateName.
int pack(const LhaCommandLine &cmd)
{
    QList<LhaSource> sources;
    for (const QString &path : cmd.paths) {
        const QFileInfo info(path);
        if (!info.isFile()) {
            return LhaNoFile;
        }
        sources.append({info.fileName(), path});
    }
    if (!repeatedMemberName(sources).isEmpty()) {
        return LhaDuplicateName;
    }
    return writeLhaArchive(cmd.archive, sources) ? 0 : LhaWriteFailed;
}

// A name taken in a folder: a file, a folder, or a link, also one whose target is gone.
bool isPresent(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

int extract(const LhaCommandLine &cmd, const common::FreeBytesProbe &freeBytes)
{
    // Exactly one destination is accepted, and it must already be a folder.
    if (cmd.paths.size() != 1 || !QFileInfo(cmd.paths.first()).isDir()) {
        return LhaNoFile;
    }
    QList<LhaMember> members;
    if (!listLhaArchive(cmd.archive, &members)) {
        return LhaNotArchive;
    }
    // Every name is judged before anything is written: one refused member refuses the archive.
    for (const LhaMember &m : members) {
        if (!isPlainMemberName(m)) {
            return LhaRefusedName;
        }
    }
    // Two members of one name would land on one file: the second would be lost without a word.
    QSet<QString> names;
    for (const LhaMember &m : members) {
        // Compared as decoded names, the same strings the target paths below are built from.
        if (names.contains(m.name)) {
            return LhaDuplicateName;
        }
        names.insert(m.name);
    }
    // Nothing in the folder is replaced, and nothing is written through a link standing there.
    const QDir folder(cmd.paths.first());
    for (const LhaMember &m : members) {
        if (isPresent(folder.filePath(m.name))) {
            return LhaTargetExists;
        }
    }
    // Judged by the sizes the headers declare, before anything is written: a small archive may
    // declare far more than the disk holds. A member cannot write past its declared size.
    if (!fitsInto(members, cmd.paths.first(), freeBytes)) {
        return LhaNoSpace;
    }
    // Reached only after every check above passed. Each member is looked up again by its decoded
    // name.
    for (const LhaMember &m : members) {
        if (!extractLhaMember(cmd.archive, m.name, folder.filePath(m.name))) {
            return LhaWriteFailed;
        }
    }
    return 0;
}

} // namespace

// For example, a -r "x.lzh" "C:\a b.txt" gives command a, switches [-r], archive x.lzh and paths
// [C:\a b.txt]. Dash words count as switches only before the archive; later ones are paths.
// Because the command is lower-cased, A also works. Any command but a or e, or a line with no
// path, leaves valid false.
LhaCommandLine parseLhaCommandLine(const QString &commandLine)
{
    LhaCommandLine cmd;
    bool ok = false;
    QStringList words = splitWords(commandLine, &ok);
    if (!ok || words.isEmpty()) {
        return cmd;
    }
    cmd.command = words.takeFirst().toLower();
    while (!words.isEmpty() && words.first().startsWith(u'-')) {
        cmd.switches.append(words.takeFirst());
    }
    if (words.isEmpty()) {
        return cmd;
    }
    cmd.archive = words.takeFirst();
    cmd.paths = words;
    cmd.valid = (cmd.command == QStringLiteral("a") || cmd.command == QStringLiteral("e")) &&
                !cmd.archive.isEmpty() && !cmd.paths.isEmpty();
    return cmd;
}

int Unlha(const QString &commandLine, const common::FreeBytesProbe &freeBytes)
{
    // The guard is taken before parsing, so even a bad line holds the busy flag while it is
    // judged.
    RunningGuard guard;
    if (!guard.entered()) {
        return LhaBusy;
    }
    const LhaCommandLine cmd = parseLhaCommandLine(commandLine);
    if (!cmd.valid) {
        return LhaBadCommand;
    }
    // The switches are parsed, but neither pack nor extract reads them.
    return cmd.command == QStringLiteral("a") ? pack(cmd) : extract(cmd, freeBytes);
}

QStringList lhaMembersPresentIn(const QString &archivePath, const QString &folder)
{
    QList<LhaMember> members;
    QStringList present;
    if (listLhaArchive(archivePath, &members)) {
        for (const LhaMember &m : members) {
            // Uses the same presence test as extract. Names that extract would refuse as not plain
            // are left out, and each name is listed once.
            if (isPlainMemberName(m) && isPresent(QDir(folder).filePath(m.name)) && !present.contains(m.name)) {
                present.append(m.name);
            }
        }
    }
    return present;
}

bool UnlhaGetRunning()
{
    return g_running.load() != 0;
}

int UnlhaCheckArchive(const QString &archivePath, int mode)
{
    Q_UNUSED(mode);
    // mode is ignored: every call reads each member through its decoder.
    return checkLhaArchive(archivePath) ? 1 : 0;
}

QString CheckDir(const QString &folder)
{
    // A folder that already ends in either separator is returned unchanged.
    if (folder.endsWith(u'/') || folder.endsWith(u'\\')) {
        return folder;
    }
    return folder + u'/';
}

QString lhaCompressTarget(const QString &sourceFile, const QString &targetFolder)
{
    // chopped(3) drops the last three characters, so report.sd3 becomes report.lzh. LhaCompress
    // makes sure the name has at least three before calling.
    return CheckDir(targetFolder) + QFileInfo(sourceFile).fileName().chopped(3) + QStringLiteral("lzh");
}

bool LhaCompress(const QString &command, const QString &sourceFile, const QString &targetFolder)
{
    const QFileInfo source(sourceFile);
    if (!source.isFile() || source.fileName().size() < 3) {
        common::dialogs().runtimeError(QStringLiteral("LhaCompress"), 53,
                                       QStringLiteral("ファイルが見つかりません。"));
        return true;
    }
    const QString archive = lhaCompressTarget(sourceFile, targetFolder);
    const QString line = command + QStringLiteral(" \"") + archive + QStringLiteral("\" \"") + sourceFile +
                         u'"';
    // Masked to the low 16 bits, which hold every LhaError code, so any failure code counts.
    if ((Unlha(line) & 0xFFFF) != 0) {
        common::dialogs().message(QStringLiteral("ファイルの圧縮中にエラーが発生しました。"), {},
                                  common::Dialogs::Icon::None, common::Dialogs::Buttons::Ok,
                                  common::Dialogs::Answer::Ok);
        return true;
    }
    // A zero result with no file at the target path still counts as failure.
    if (!QFileInfo(archive).isFile()) {
        const QString text = QStringLiteral("ファイル圧縮中にｴﾗｰが発生しました。\r"
                                            "物件ファイル名にスペース､または半角特殊記号（￥／：．；＊？\"＜＞｜）を使用している場合、\r"
                                            "FDD保存が異常終了する場合があります。\r"
                                            "物件ファイル名を変更後､再度FDD保存を実行して下さい。");
        common::dialogs().message(text, QStringLiteral("確認"), common::Dialogs::Icon::Critical,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
        return true;
    }
    return false;
}

bool LHAMelted(const QString &lzhOption, const QString &lzhFileName, const QString &myDir,
               const common::FreeBytesProbe &freeBytes)
{
    using common::Dialogs;
    // The archiver is part of the program, so the version check always passes.
    const bool busy = UnlhaGetRunning();
    if (busy) {
        common::dialogs().message(QStringLiteral("＜unlha32.dll＞は現在作動中です。"),
                                  QStringLiteral("Running Check Error"), Dialogs::Icon::Critical,
                                  Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
    }
    // Both checks run, and both messages can show, before the single return below.
    const bool intact = (UnlhaCheckArchive(lzhFileName, 2) & 0xFFFF) != 0;
    if (!intact) {
        common::dialogs().message(QStringLiteral("ファイル ") + lzhFileName +
                                      QStringLiteral(" は LHx形式で圧縮されたファイルでないか、壊れている可能性があります。\r\n"
                                                     "　ファイルの解凍は行われませんでした。"),
                                  QStringLiteral("Check Archive Error"), Dialogs::Icon::Critical,
                                  Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
    }
    if (busy || !intact) {
        return true;
    }
    const QString line = lzhOption + QStringLiteral(" \"") + lzhFileName + QStringLiteral("\" \"") + myDir + u'"';
    const int result = Unlha(line, freeBytes);
    if ((result & 0xFFFF) != 0) {
        QString text = QStringLiteral(
            "ファイルの解凍中にエラーが発生しました。ファイルは正常に解凍されていない可能性があります。");
        // Only a refusal for lack of room adds the extra line; other failures share the general
        // text.
        if (result == LhaNoSpace) {
            text += QStringLiteral("\nディスクの空き容量が足りません。");
        }
        common::dialogs().message(text, {}, Dialogs::Icon::None, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
        return true;
    }
    return false;
}

} // namespace qmz3::exchange
