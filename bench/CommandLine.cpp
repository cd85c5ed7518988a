#include "CommandLine.h"

#include <QHash>
#include <QSet>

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

// One command: its options, how many plain words follow its name (FILE, ARCHIVE ...) and which
// options exclude each other.
struct Command
{
    Command(QList<Option> takes = {}, int words = 1, QList<QStringList> exclusive = {})
        : options(std::move(takes)), maxWords(words), apart(std::move(exclusive))
    {}
    QList<Option> options;
    int maxWords = 1; // -1: any number
    QList<QStringList> apart; // options of one list and of another cannot go together
};

const Option root{u"--root"_s, anyText};

Command commandOf(const QStringList &args)
{
    const QString name = args.value(1);
    if (name == u"generate") {
        return {{{u"--sheets"_s, whole(1)}, {u"--rows"_s, whole(1)}, {u"--span"_s, whole(1)},
                 {u"--lists"_s, whole(1)}, root}};
    }
    if (name == u"run") {
        return {{{u"--no-check"_s, {}}, root}};
    }
    if (name == u"print") {
        // A code is a whole number: "abc" would be read as report 0.
        return {{{u"--report"_s, whole(0)}, {u"--combined"_s, {}}, {u"--pdf"_s, anyText},
                 {u"--xlsx"_s, anyText}, root},
                1, {{u"--pdf"_s, u"--combined"_s}, {u"--xlsx"_s}}};
    }
    if (name == u"export") {
        return {{{u"--csv"_s, anyText}, {u"--layout"_s, whole(0, 2)}, {u"--units"_s, unitPair},
                 {u"--txt"_s, anyText}, {u"--steel-net"_s, {}}, {u"--bolt-net"_s, {}}, {u"--note-net"_s, {}},
                 {u"--weld-mode"_s, whole(1, 7)}, {u"--paint-mode"_s, whole(1, 7)}, {u"--fire-mode"_s, whole(1, 7)}},
                1,
                {{u"--csv"_s, u"--layout"_s, u"--units"_s},
                 {u"--txt"_s, u"--steel-net"_s, u"--bolt-net"_s, u"--note-net"_s, u"--weld-mode"_s,
                  u"--paint-mode"_s, u"--fire-mode"_s}}};
    }
    if (name == u"btrieve") {
        return {{{u"--record-length"_s, whole(1)}}};
    }
    if (name == u"lha") {
        // a ARCHIVE FILE... or e ARCHIVE FOLDER, the letter counted among the words.
        return args.value(2) == u"e" ? Command{{}, 3} : Command{{}, -1};
    }
    return {};
}

} // namespace

QString commandLineError(const QStringList &args)
{
    const QString name = args.value(1);
    static const QSet<QString> known{u"generate"_s, u"run"_s, u"print"_s, u"export"_s, u"btrieve"_s, u"lha"_s};
    if (!known.contains(name) || args.contains(u"--help"_s) || args.contains(u"-h"_s)) {
        return {}; // the usage answers these
    }
    const Command command = commandOf(args);
    QHash<QString, Option> options;
    for (const Option &o : command.options) {
        options.insert(o.name, o);
    }
    QStringList words;
    QStringList given;
    QSet<QString> reports;
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString &word = args[i];
        if (!word.startsWith(u'-') || word == u"-") {
            words << word;
            continue;
        }
        if (!options.contains(word)) {
            return word + u" は "_s + name + u" のオプションではありません。"_s;
        }
        const Option &option = options[word];
        if (option.takes) {
            if (i + 1 >= args.size() || args[i + 1].startsWith(u"--"_s)) {
                return word + u" の値がありません。"_s;
            }
            const QString &value = args[++i];
            if (!option.takes(value)) {
                return word + u" の値「"_s + value + u"」は使えません。"_s;
            }
            if (word == u"--report") {
                if (reports.contains(value)) {
                    return word + u' ' + value + u" が二回指定されています。"_s;
                }
                reports << value;
                continue;
            }
        }
        if (given.contains(word)) {
            return word + u" が二回指定されています。"_s;
        }
        given << word;
    }
    for (qsizetype a = 0; a < command.apart.size(); ++a) {
        for (qsizetype b = a + 1; b < command.apart.size(); ++b) {
            for (const QString &x : command.apart[a]) {
                for (const QString &y : command.apart[b]) {
                    if (given.contains(x) && given.contains(y)) {
                        return x + u" と "_s + y + u" は一緒に指定できません。"_s;
                    }
                }
            }
        }
    }
    if (command.maxWords >= 0 && words.size() > command.maxWords) {
        return u"余分な引数「"_s + words[command.maxWords] + u"」があります。"_s;
    }
    // Pages formatted into no file would end as a success that wrote nothing.
    if (name == u"print" && !given.contains(u"--pdf"_s) && !given.contains(u"--xlsx"_s) && !words.isEmpty()) {
        return u"--pdf か --xlsx で出力先を指定してください。"_s;
    }
    return {}; // a missing FILE or ARCHIVE is told by the command's usage
}

} // namespace qmz3::bench
