/*
 * Drives the band and the busy pointer for a window's reads, and numbers reads by generation so
 * that only the latest result is used. begin() stops any read under way, makes a new ReadStop and
 * returns the next generation number. whenEnded() waits on the read's future and acts on this
 * thread only if the generation still matches; stop() or a newer begin() raises the number so that
 * older results are dropped. startList() wraps a WorkerCursor started with the first batch of
 * rows.
 */
#include "BackgroundRead.h"

#include "platform/SearchResult.h"
#include "platform/WorkerCursor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace velmora {

BackgroundRead::BackgroundRead(QWidget* window, Interaction& ui)
    : QObject(window), m_window(window), m_ui(ui) {
    m_band = new QWidget(window);
    auto* row = new QHBoxLayout(m_band);
    row->setContentsMargins(6, 2, 6, 2);
    m_text = new QLabel(QStringLiteral("กำลังอ่านข้อมูล กรุณารอสักครู่"), m_band);
    auto* moving = new QProgressBar(m_band);
    moving->setRange(0, 0);  // moves while the database works
    moving->setTextVisible(false);
    moving->setMaximumWidth(160);
    m_stopButton = new QPushButton(QStringLiteral("ยกเลิก"), m_band);
    m_stopButton->setCursor(Qt::ArrowCursor);
    row->addWidget(m_text);
    row->addWidget(moving);
    row->addWidget(m_stopButton);
    row->addStretch(1);
    m_band->setVisible(false);
    // The button emits finished itself, because this read's own whenEnded callback will now see a
    // stale generation and stay silent.
    connect(m_stopButton, &QPushButton::clicked, this, [this] {
        stop();
        emit stopped();
        emit finished();
    });
}

BackgroundRead::~BackgroundRead() {
    if (m_stop)
        m_stop->stop();
}

quint64 BackgroundRead::begin() {
    // The earlier read is told to stop, and its result is ignored once the generation changes
    // below.
    if (m_stop)
        m_stop->stop();
    m_stop = std::make_shared<ReadStop>();
    m_busy = true;
    m_band->setVisible(true);
    if (m_window)
        m_window->setCursor(Qt::BusyCursor);
    return ++m_generation;
}

void BackgroundRead::end() {
    m_busy = false;
    m_band->setVisible(false);
    if (m_window)
        m_window->unsetCursor();
}

void BackgroundRead::startList(const QSqlDatabase& db, const SearchStatement& statement,
                               std::function<void(std::unique_ptr<WorkerCursor>)> show) {
    const quint64 generation = begin();
    // The cursor sits in a shared pointer so that the copyable callback can move it out once: Done
    // hands it on, and NoConnection hands on null.
    auto cursor = std::make_shared<std::unique_ptr<WorkerCursor>>(
        std::make_unique<WorkerCursor>(db, statement, SearchResult::kBatch, m_stop));
    whenEnded((*cursor)->started(), generation, [cursor, show](OwnRead::Outcome outcome) {
        show(outcome == OwnRead::Outcome::Done ? std::move(*cursor) : nullptr);
    });
}

void BackgroundRead::whenEnded(QFuture<OwnRead> read, quint64 generation,
                               std::function<void(OwnRead::Outcome)> use) {
    read.then(this, [this, generation, use](const OwnRead& outcome) {
        // Queuing once more makes the handling happen after the starting call has returned, even
        // for a read that ended at once.
        QMetaObject::invokeMethod(
            this,
            [this, generation, use, outcome] {
                // A newer begin or a stop has raised the count, so this outcome is dropped without
                // touching the band.
                if (generation != m_generation)
                    return;
                end();
                // A Stopped outcome calls neither `use` nor the error box; only finished is
                // emitted.
                if (outcome.outcome == OwnRead::Outcome::Done ||
                    outcome.outcome == OwnRead::Outcome::NoConnection) {
                    use(outcome.outcome);
                } else if (outcome.outcome == OwnRead::Outcome::Failed) {
                    m_ui.errorBox(outcome.message, outcome.detail);
                    emit failed();
                }
                emit finished();
            },
            Qt::QueuedConnection);
    });
}

void BackgroundRead::stop() {
    // Returns at once when no read is under way, so a stop while idle leaves the generation
    // unchanged.
    if (!m_busy)
        return;
    m_stop->stop();
    ++m_generation;
    end();
}

}  // namespace velmora
