/*
 * Drives the sqlite_peer helper as a child process. The constructor starts it holding a read or
 * write transaction and blocks until it prints "ready". The destructor waits for it to commit and
 * exit, and exec runs one statement in a short-lived peer.
 */
#include "peerprogram.h"

#include <gtest/gtest.h>

namespace velmora::test {

PeerProgram::PeerProgram(const QString& file, Hold hold, int seconds) {
    m_process.start(QStringLiteral(VELMORA_SQLITE_PEER),
                    {hold == Hold::Read ? QStringLiteral("read") : QStringLiteral("write"), file,
                     QString::number(seconds)});
    EXPECT_TRUE(m_process.waitForStarted(10000));
    // canReadLine stays false until the peer prints its line; the state check ends the loop if the
    // peer exits first, as when it cannot open the file.
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(1000);
    EXPECT_EQ(m_process.readLine().trimmed().toStdString(), "ready")
        << m_process.readAllStandardError().toStdString();
}

PeerProgram::~PeerProgram() {
    finish();
}

bool PeerProgram::finish() {
    // Once the process has ended, a second call only reads its exit status again, so an explicit
    // finish() followed by the destructor is harmless.
    if (m_process.state() != QProcess::NotRunning)
        m_process.waitForFinished(120000);
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

QString PeerProgram::exec(const QString& file, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral(VELMORA_SQLITE_PEER), {QStringLiteral("exec"), file, sql});
    p.waitForFinished(60000);
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    // An empty result means success, so any text at all tells the caller the peer failed.
    return QString::fromUtf8(p.readAllStandardError()) + QStringLiteral(" (peer failed)");
}

}  // namespace velmora::test
