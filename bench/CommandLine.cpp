#include "CommandLine.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace qmz3::bench {

using namespace Qt::StringLiterals;

namespace {

// What an option takes: nothing (a flag), or one value checked by its rule.
struct Option
{
    QString name;
    std::function<bool(const QString &)> takes; // empty: a flag
};

// --help or -h: asks for the usage, standing alone after the command (or without one).
bool asksHelp(const QString &word)
{
    return word == u"--help" || word == u"-h";
}

// A word read as an option, never as a file or an option's value: one starting with "-", but "-".
bool readsAsOption(const QString &word)
{
    return word.startsWith(u'-') && word != u"-";
}

bool anyText(const QString &value)
{
    return !value.isEmpty();
}

std::function<bool(const QString &)> whole(int low, int high = std::numeric_limits<int>::max())
{
    return [low, high](const QString &value) {
        bool ok = false;
        const int n = value.toInt(&ok);
        return ok && n >= low && n <= high;
    };
}

bool unitPair(const QString &value)
{
    const QStringList units = value.split(u',');
    return units.size() == 2 && whole(0, 2)(units[0]) && whole(0, 2)(units[1]);
}

// One command: its options, the plain words it takes in order (what each one is, said when it is
// missing) and which options exclude each other.
struct Command
{
    Command(QList<Option> takes = {}, QStringList said = {}, bool more = false, QList<QStringList> exclusive = {})
        : options(std::move(takes)), words(std::move(said)), moreWords(more), apart(std::move(exclusive))
    {}
    QList<Option> options;
    QStringList words;        // the reason given when the word of that place is missing
    bool moreWords = false;   // the last word may be given any number of times (lha a FILE...)
    QList<QStringList> apart; // options of one list and of another cannot go together
};

const Option root{u"--root"_s, anyText};

const QString projectFile = u"物件ファイルを指定してください。"_s;

const QHash<QString, Command> &commands()
{
    static const QHash<QString, Command> table{
        {u"generate"_s,
         {{{u"--sheets"_s, whole(1)}, {u"--rows"_s, whole(1)}, {u"--span"_s, whole(1)}, {u"--lists"_s, whole(1)}, root},
          {projectFile}}},
        {u"run"_s, {{{u"--no-check"_s, {}}, root}, {projectFile}}},
        // A code is a whole number: "abc" would be read as report 0.
        {u"print"_s,
         {{{u"--report"_s, whole(0)}, {u"--combined"_s, {}}, {u"--pdf"_s, anyText}, {u"--xlsx"_s, anyText}, root},
          {projectFile},
          false,
          {{u"--pdf"_s, u"--combined"_s}, {u"--xlsx"_s}}}},
        {u"export"_s,
         {{{u"--csv"_s, anyText},
           {u"--layout"_s, whole(0, 2)},
           {u"--units"_s, unitPair},
           {u"--txt"_s, anyText},
           {u"--steel-net"_s, {}},
           {u"--bolt-net"_s, {}},
           {u"--note-net"_s, {}},
           {u"--weld-mode"_s, whole(1, 7)},
           {u"--paint-mode"_s, whole(1, 7)},
           {u"--fire-mode"_s, whole(1, 7)}},
          {projectFile},
          false,
          {{u"--csv"_s, u"--layout"_s, u"--units"_s},
           {u"--txt"_s, u"--steel-net"_s, u"--bolt-net"_s, u"--note-net"_s, u"--weld-mode"_s, u"--paint-mode"_s,
            u"--fire-mode"_s}}}},
        {u"btrieve"_s, {{{u"--record-length"_s, whole(1)}}, {u"ファイルを指定してください。"_s}}},
    };
    return table;
}

const QString lhaLetter = u"a（書庫を作る）か e（書庫を展開する）を指定してください。"_s;

// lha's words follow its letter: a ARCHIVE FILE..., e ARCHIVE FOLDER.
Command lhaCommand(const QString &letter)
{
    const QString archive = u"書庫のファイル名を指定してください。"_s;
    if (letter == u"a") {
        return {{}, {lhaLetter, archive, u"書庫に入れるファイルを指定してください。"_s}, true};
    }
    return {{}, {lhaLetter, archive, u"展開先のフォルダを指定してください。"_s}};
}

// The options and words of the line against the command's; the reason when they do not fit.
QString readWords(const QStringList &args, const QString &name, const Command &command, CommandLine &line)
{
    QHash<QString, Option> options;
    for (const Option &o : command.options) {
        options.insert(o.name, o);
    }
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString &word = args[i];
        if (!readsAsOption(word)) {
            line.words << word;
            continue;
        }
        if (asksHelp(word)) {
            return word + u" はほかの引数と一緒に指定できません。"_s;
        }
        if (!options.contains(word)) {
            return word + u" は "_s + name + u" のオプションではありません。"_s;
        }
        const Option &option = options[word];
        QString value;
        if (option.takes) {
            // An option (help among them) where the value should stand: the value was left out. A
            // word that reads as an option is never a value, as it is never FILE: a value "-x" would
            // be written as a file of that name.
            if (i + 1 >= args.size() || args[i + 1].startsWith(u"--"_s) || asksHelp(args[i + 1])) {
                return word + u" の値がありません。"_s;
            }
            value = args[++i];
            if (readsAsOption(value) || !option.takes(value)) {
                return word + u" の値「"_s + value + u"」は使えません。"_s;
            }
            if (word == u"--report") {
                if (line.reports.contains(value)) {
                    return word + u' ' + value + u" が二回指定されています。"_s;
                }
                line.reports << value;
                line.options.insert(word, value);
                continue;
            }
        }
        if (line.options.contains(word)) {
            return word + u" が二回指定されています。"_s;
        }
        line.options.insert(word, value);
    }
    for (qsizetype a = 0; a < command.apart.size(); ++a) {
        for (qsizetype b = a + 1; b < command.apart.size(); ++b) {
            for (const QString &x : command.apart[a]) {
                for (const QString &y : command.apart[b]) {
                    if (line.has(x) && line.has(y)) {
                        return x + u" と "_s + y + u" は一緒に指定できません。"_s;
                    }
                }
            }
        }
    }
    return {};
}

} // namespace

CommandLine readCommandLine(const QList<QByteArray> &given)
{
    CommandLine line;
    // A name is written and read under what its bytes decode to: bytes that do not come back from
    // that (not valid in the system's encoding) would name another file, and two such names one.
    QStringList args;
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QString word = QFile::decodeName(given[i]);
        if (i > 0 && QFile::encodeName(word) != given[i]) {
            line.error = u"「"_s + word +
                         u"」は文字コードの正しくない名前のため、そのままの名前では読み書きできません。"_s;
            return line;
        }
        args << word;
    }
    const QString name = args.value(1);
    if (asksHelp(name)) {
        if (args.size() > 2) {
            line.error = name + u" はほかの引数と一緒に指定できません。"_s;
            return line;
        }
        line.help = true;
        return line; // the usage of every command answers
    }
    if (name.isEmpty()) {
        line.error = u"コマンドを指定してください。"_s;
        line.showUsage = true;
        return line;
    }
    Command command;
    if (name == u"lha") {
        command = lhaCommand(args.value(2));
    } else if (commands().contains(name)) {
        command = commands()[name];
    } else {
        line.error = u"「"_s + name + u"」というコマンドはありません。"_s;
        line.showUsage = true;
        return line;
    }
    line.command = name;
    if (args.size() == 3 && asksHelp(args[2])) {
        line.help = true;
        return line; // the command's usage answers
    }
    line.error = readWords(args, name, command, line);
    if (!line.error.isEmpty()) {
        return line;
    }
    if (name == u"lha" && !line.words.isEmpty() && line.words.first() != u"a" && line.words.first() != u"e") {
        line.error = u"「"_s + line.words.first() + u"」は lha の操作ではありません。"_s + lhaLetter;
        line.showUsage = true;
        return line;
    }
    // An empty word names no file: opened, it would be told as a file that cannot be read.
    if (const qsizetype empty = line.words.indexOf(QString()); empty >= 0) {
        line.error = command.words[std::min(empty, command.words.size() - 1)];
        line.showUsage = true;
        return line;
    }
    if (line.words.size() < command.words.size()) {
        line.error = command.words[line.words.size()];
        line.showUsage = true;
        return line;
    }
    if (!command.moreWords && line.words.size() > command.words.size()) {
        line.error = u"余分な引数「"_s + line.words[command.words.size()] + u"」があります。"_s;
        return line;
    }
    // Pages formatted into no file, or an export into none, would end as a success that wrote nothing.
    if (name == u"print" && !line.has(u"--pdf"_s) && !line.has(u"--xlsx"_s)) {
        line.error = u"--pdf か --xlsx で出力先を指定してください。"_s;
    } else if (name == u"export" && !line.has(u"--csv"_s) && !line.has(u"--txt"_s)) {
        line.error = u"--csv か --txt で出力先を指定してください。"_s;
    }
    return line;
}

} // namespace qmz3::bench
