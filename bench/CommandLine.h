#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qmz3::bench {

// A command line of the bench read whole: its command, its plain words (FILE, ARCHIVE ...) in
// order and its options, wherever they stand on the line. A word starting with "-" (but "-"
// itself) is an option, never a file nor an option's value.
struct CommandLine
{
    QString command;
    QStringList words;
    QHash<QString, QString> options; // a flag has an empty value
    QStringList reports;             // the codes of print's --report, in order
    bool help = false;               // --help or -h alone: the command's usage is all that is asked
    // Why the line is refused, in Japanese; empty when it is sound.
    QString error;
    // The refusal is of a missing or unknown command or word: the usage is worth showing after it.
    bool showUsage = false;

    bool has(const QString &option) const { return options.contains(option); }
    QString value(const QString &option, const QString &fallback = {}) const
    {
        return options.value(option, fallback);
    }
};

// Reads a command line of the bench against what its command takes, before anything is read or
// written: a known command, every option known to it, each value of the form its option takes, no
// option twice (but --report of print, once per code), outputs that can go together and exactly
// the plain words the command takes, none empty, and every word a name its bytes can keep. args is
// the whole command line as the system gives it, the program's name first.
CommandLine readCommandLine(const QList<QByteArray> &args);

} // namespace qmz3::bench
