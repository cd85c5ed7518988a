#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

namespace qmz3::common {

// Saves are safe: the new content is written to a scratch file in the target's folder, flushed to
// disk, and renamed over the target. A crash at any moment leaves either the old or the new file
// whole, never a half-written one. A failure is told as the user reads it: a Japanese reason (the
// folder is missing, the disk is full, ...), never the system's English text.

// A fresh, not yet existing scratch path in the same folder as target. The name has one short length
// whatever the target's, so that every name the file system takes can be saved: "." + "qmz3-" + 12
// hex digits that stand for the target's name + "-" + 8 random hex digits + ".tmp". The digits of the
// name tell which target a scratch file left behind belongs to.
QString scratchPathFor(const QString &target);

// A name scratchPathFor makes (or an earlier release made: "." + target name + "." + 12 hex digits
// + ".tmp"), or the journal, log or log index of a database copied under one: what an interrupted
// save leaves behind.
[[nodiscard]] bool isScratchName(const QString &fileName);

// Removes what interrupted saves of target left in its folder: the scratch files made for that
// name and their logs, except those a save at work holds (see createHeldFile), in this process or
// another; atWork, when given, gets those. Never another target's scratch files, never a name this
// program does not make. Returns the removed paths.
QStringList removeLeftScratchFor(const QString &target, QStringList *atWork = nullptr);
// The same for several targets of one folder, which is read once.
QStringList removeLeftScratchFor(const QStringList &targets, QStringList *atWork = nullptr);

// The file a save to target writes, checked before anything is written: a symbolic link is followed
// to the file it points at (the link stays as it is), a read-only file is refused (「このファイルは
// 読み取り専用です。」), and what interrupted saves of that file left beside it goes. False with the
// reason.
[[nodiscard]] bool beginSave(const QString &target, QString *file, QString *error = nullptr);

// Creates path, which must not exist yet, for writing with the given rights, and holds it as in use
// until the returned descriptor is closed: the cleanup of a later save leaves it alone. -1 with
// errno set on failure.
int createHeldFile(const QString &path, unsigned mode);

// Renames a finished scratch file over target after flushing it; on failure the scratch file is
// removed and target is unchanged. Target is the file itself, not a link to it (see beginSave).
[[nodiscard]] bool replaceWithScratch(const QString &scratch, const QString &target, QString *error = nullptr);

// Copies source's bytes and rights into target, which must not exist yet. On failure whatever was
// written is removed, and the reason names the side that failed (the source could not be read, or
// the target's folder refused it). With hold, a copy made stays held as in use (createHeldFile)
// through *hold, a descriptor the caller closes once the copy has its name or is gone: a scratch
// copy that is worked on after it was written is never taken for one an interrupted save left.
bool copyFileData(const QString &source, const QString &target, QString *error = nullptr,
                  int *hold = nullptr);

// Copies source over target atomically (target may exist, checked as beginSave does). The source is
// not changed.
[[nodiscard]] bool copyFileAtomic(const QString &source, const QString &target, QString *error = nullptr);

// A file saved as a whole, for every writer that builds a file piece by piece (settings, records,
// exports, archives, PDF, workbooks): the bytes go to a scratch file beside the target, and
// commit() flushes, syncs and renames it over the target. A failed write sticks: later writes are
// refused and commit() reports the first failure, so a writer made of many small steps (or a
// library that ignores its own write results, as QPdfWriter does) needs one check at the end.
// Until commit the target stays as it was; destroyed without commit, nothing is left behind.
class SaveFile : public QIODevice
{
public:
    explicit SaveFile(const QString &target);
    ~SaveFile() override;
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    const QString &target() const { return m_target; }
    // The file the save replaces: the target, or the file its link points at (known after create).
    const QString &file() const { return m_file; }

    // Creates the scratch file and opens the device for writing.
    [[nodiscard]] bool create(QString *error = nullptr);
    // Puts the written bytes in place of the target; on failure the target stays as it was.
    [[nodiscard]] bool commit(QString *error = nullptr);
    // The first half of commit: every byte reached the disk (flushed, synced, closed). A caller
    // that tells a failed write from a failed replacement calls it before commit.
    [[nodiscard]] bool finish();
    // After finish: hands the complete scratch file to the caller, who puts it in place (see
    // replaceFileSet) or removes it; the SaveFile forgets it. Empty when nothing was finished.
    [[nodiscard]] QString takeFinished();
    // Drops what was written.
    void cancel();

    // Whether a write failed; the reason in the user's words.
    bool failed() const { return m_errno != 0; }
    QString reason() const;

    bool isSequential() const override { return false; }
    qint64 size() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool flushBuffer();
    void fail(int errnum);
    void releaseHold();

    QString m_target;
    QString m_file; // what the save replaces: the target, or the file its link points at
    QString m_scratch;
    int m_fd = -1;
    int m_hold = -1; // keeps the scratch file marked as in use from its creation until it goes
    int m_errno = 0;
    bool m_finished = false; // the scratch file is complete and closed, not yet in place
    QString m_replaceFailure;
    QByteArray m_buffer;    // bytes not yet handed to the system, to go at m_bufferAt
    qint64 m_bufferAt = 0;
    qint64 m_size = 0;      // the file's size once the buffer is out
    qint64 m_handedOut = 0; // bytes handed to the system so far, for the simulated full disk
};

// A full disk, for tests: while one is alive, every file written through this header (SaveFile and
// the copies) takes `room` bytes and refuses the rest as a full disk does (ENOSPC). A negative room
// takes every byte and fails at the end, when the last buffers reach the disk: the case a writer
// that checks only its writes misses. One at a time.
class SimulatedFullDisk
{
public:
    // Takes every byte and every flush, and fails when the file is closed, as a network file system
    // or a quota tells a full disk (EDQUOT): the case a writer that ignores its close misses.
    struct AtClose
    {
    };

    // Room for `room` bytes in all, taken by every file written while it lives (a file removed
    // gives none back): a disk with room for one copy of a file and not for two.
    struct InAll
    {
        qint64 room = 0;
    };

    explicit SimulatedFullDisk(qint64 room = -1);
    explicit SimulatedFullDisk(AtClose);
    explicit SimulatedFullDisk(InAll);
    ~SimulatedFullDisk();
    SimulatedFullDisk(const SimulatedFullDisk &) = delete;
    SimulatedFullDisk &operator=(const SimulatedFullDisk &) = delete;
};

} // namespace qmz3::common
