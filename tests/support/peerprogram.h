// Another program on the test's SQLite file, in a process of its own (tests/support/sqlite_peer):
// it holds a read transaction or the write lock for a while, or writes a row, as a database
// tool, a backup or a script on the same file would.
#pragma once

#include <QProcess>
#include <QString>

namespace velmora::test {

class PeerProgram {
public:
    enum class Hold { Read, Write };

    // Starts the peer holding `hold` on `file` for `seconds`, and returns once it holds it.
    PeerProgram(const QString& file, Hold hold, int seconds);
    // Waits for the peer to end (its transaction committed).
    ~PeerProgram();
    // Whether the peer ended well (after finish()).
    bool finish();

    // Runs `sql` on `file` in a peer and waits for it; the peer's error output on failure.
    static QString exec(const QString& file, const QString& sql);

private:
    QProcess m_process;
};

}  // namespace velmora::test
