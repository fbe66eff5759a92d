// A read a window hands to a worker thread so that it stays responsive while the database
// works: a band says it is reading, with a button that stops it, the pointer over the window
// shows it busy, and what was read is shown when it comes. A new read replaces the one under
// way; closing the window stops it.
#pragma once

#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/OwnConnection.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace velmora {

struct SearchStatement;
class WorkerCursor;

class BackgroundRead : public QObject {
    Q_OBJECT
public:
    // The band is made for `window` (hidden while nothing is read); the window puts it where
    // it is seen. Errors are shown through `ui`.
    BackgroundRead(QWidget* window, Interaction& ui);
    ~BackgroundRead() override;

    QWidget* band() const { return m_band; }
    bool busy() const { return m_busy; }

    // Reads with `read` on a read-only connection of its own to the database of `db`, then
    // hands the value to `show` on this thread. Where no such connection can be had (a
    // database in memory) it reads on `db` at once. A failed read shows its error box.
    template <class T>
    void start(const QSqlDatabase& db, std::function<T(const QSqlDatabase&)> read,
               std::function<void(T)> show) {
        auto value = std::make_shared<std::optional<T>>();
        const quint64 generation = begin();
        whenEnded(
            readOnOwnConnection(
                db, [value, read](const QSqlDatabase& own) { value->emplace(read(own)); }, m_stop),
            generation, [this, value, db, read, show](OwnRead::Outcome outcome) {
                if (outcome == OwnRead::Outcome::Done) {
                    show(std::move(**value));
                } else if (std::optional<T> direct = guarded(m_ui, [&] { return read(db); })) {
                    show(std::move(*direct));  // no connection of its own: read here
                } else {
                    emit failed();
                }
            });
    }

    // Starts the list `statement` with its first rows on a connection of its own, then hands
    // its cursor to `show` (for SearchResult::adopt); a null cursor where no such connection
    // can be had: the caller then opens the list on its own connection.
    void startList(const QSqlDatabase& db, const SearchStatement& statement,
                   std::function<void(std::unique_ptr<WorkerCursor>)> show);

    // Stops the read under way (the stop button): nothing of it is shown.
    void stop();

signals:
    // The user stopped a read.
    void stopped();
    // A read failed and its error was shown.
    void failed();
    // Nothing is read any more: shown, failed or stopped.
    void finished();

private:
    quint64 begin();
    void end();
    // When `read` has ended, after start() has returned even for a read that was over at once,
    // and unless a newer read or the stop button came meanwhile: the band gone, `use` called
    // with a read that ran through or had no connection of its own, the error box for one
    // that failed, then finished().
    void whenEnded(QFuture<OwnRead> read, quint64 generation,
                   std::function<void(OwnRead::Outcome)> use);

    QPointer<QWidget> m_window;
    Interaction& m_ui;
    QWidget* m_band = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_stopButton = nullptr;
    std::shared_ptr<ReadStop> m_stop;
    quint64 m_generation = 0;
    bool m_busy = false;
};

}  // namespace velmora
