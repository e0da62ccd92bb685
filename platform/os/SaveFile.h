// A file written whole or not at all, every byte accounted for. The suite's
// output files (export XML, drawing files, PDF, translated layouts) go
// through here: the bytes go to a temporary file beside the target and the
// file takes its name only when every write was complete.
//
// Qt's file classes return a short count without an error when the file
// system takes only part of a write (a full disk, a file-size limit), and
// their commit then succeeds on a truncated file. Here a write is repeated
// for its remainder until it is complete or the system gives the reason it
// cannot be; the first failure is kept, later writes are refused, and
// finishing or naming the file fails with that reason, the temporary file
// removed. A file not named by its owner is removed when it is destroyed.
// A write past a file-size limit (ulimit -f) fails the same way: SIGXFSZ,
// which would kill the program mid-file, is ignored from the first open on.
//
// Writes are gathered in a buffer (256 KB) so that many small writes (the
// PDF writer's) cost few system calls. Used from one thread.
//
// The temporary name tells the writer (TemporaryNames.h): before its first
// file in a folder, a process removes there the temporary files of writers
// that died (killed, cut off by a power failure), never a live one's.
// Several files that belong together (an export's pair) take their names
// as one change through commitTogether.
//
// A run that writes several files into one folder others may reach (an
// export) opens that folder once and names each file relative to its
// descriptor: the file, its temporary file, the kept previous file and
// every rename and removal then stay in that folder even when its name is
// swapped for a link to another folder meanwhile.
#pragma once

#include <QIODevice>
#include <QString>
#include <string>
#include <vector>

namespace platform {

class SaveFile : public QIODevice
{
public:
    // Sync: the file is flushed to disk before it takes its name (a reader
    // after a power cut finds the old file or the whole new one). Deferred:
    // the caller syncs the folder's file system once for many files.
    enum class Durability { Sync, Deferred };

    explicit SaveFile(const QString &path, Durability durability = Durability::Sync);
    // The file `name` (a name without folder) in the folder open on the
    // descriptor `folder`, which the caller keeps open while this lives.
    SaveFile(int folder, const QString &name, Durability durability = Durability::Sync);
    ~SaveFile() override;
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    // Creates the temporary file beside the target (its mode as the
    // target's own file's or a new file's: ReplacementMode.h) and opens the
    // device for writing; false with errorText() when the folder does not
    // take it.
    bool open() { return open(QIODevice::WriteOnly); }
    // The same, for a caller that holds a QIODevice: the file is only ever
    // written, so any mode that reads or appends is refused (false with
    // errorText()).
    bool open(OpenMode mode) override;
    // Writes what is buffered, syncs and closes the temporary file, which
    // keeps its temporary name; false with errorText() when any write fell
    // short or failed (the temporary file is then removed). The buffer is
    // given back, so that many finished files wait for their names cheaply.
    bool finish();
    // Gives the finished file its name, replacing a file there; finishes it
    // first when needed. False with errorText(), the temporary file removed.
    bool commit();
    // Drops the file: the temporary file is removed, the target untouched.
    void discard();

    // The target's path (its name in the folder of the descriptor form).
    QString path() const { return m_path; }
    // The temporary file's path while it exists (its name in the folder of
    // the descriptor form).
    QString temporaryPath() const { return m_temporary; }
    // Why the file could not be written; empty while nothing failed.
    QString errorText() const { return m_error; }
    bool failed() const { return !m_error.isEmpty(); }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    friend bool commitTogether(const std::vector<SaveFile *> &files);
    bool flushBuffer();
    void fail(const QString &why);
    // commit, the target's previous file kept under a temporary name (or
    // noted as absent) for restorePrevious; false, nothing renamed, when it
    // cannot be kept.
    bool commitKeepingPrevious();
    // Puts the kept previous file back at the target's name (removes the
    // target when there was none); false with errorText() when it cannot,
    // the kept file then left where it is.
    bool restorePrevious();
    // The commit stands: the kept previous file is removed.
    void dropPrevious();

    int m_folder;   // the folder's descriptor, or AT_FDCWD with a path as name
    QString m_path; // the target, relative to m_folder
    QString m_temporary;
    Durability m_durability;
    int m_fd = -1;
    bool m_finished = false;
    std::string m_buffer;
    QString m_error;
    QByteArray m_previous;     // the target's previous file, kept while a group commits
    bool m_noPrevious = false; // the group's commit created the target
};

// Gives each finished file its name, in the order given (as many as a run
// has: an export's drawings with its pair), as one change:
// when a file cannot take its name, those named before it get their previous
// files back (or are removed when they had none), the rest are discarded,
// and false is returned; errorText() of the file that failed says why (and
// of a file whose previous one could not be put back). A run killed in the
// middle may still leave the first files new and the others old.
bool commitTogether(const std::vector<SaveFile *> &files);

// Writes `bytes` to `path` through a SaveFile; false with the reason in
// `error`, `path` then untouched.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString &error,
                    SaveFile::Durability durability = SaveFile::Durability::Sync);
// The same for `name` in the folder open on `folder`.
bool writeWholeFile(int folder, const QString &name, const QByteArray &bytes, QString &error,
                    SaveFile::Durability durability = SaveFile::Durability::Sync);

} // namespace platform
