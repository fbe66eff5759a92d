#include "OwnConnection.h"

#include "Errors.h"
#include "SqlDialect.h"

#include <QtConcurrent/QtConcurrentRun>
#include <atomic>

namespace velmora {

QFuture<std::optional<qint64>> countOnOwnConnection(
    const QSqlDatabase& db, std::function<qint64(const QSqlDatabase&)> count) {
    const QString file = db.databaseName();
    if (file.isEmpty() || file == QLatin1String(":memory:"))
        return QtFuture::makeReadyFuture(std::optional<qint64>());
    const QString source = db.connectionName();
    const QString readOnly = SqlDialect::forDatabase(db).readOnlyOptions();
    return QtConcurrent::run([source, readOnly, count = std::move(count)]() {
        static std::atomic<int> serial{0};
        const QString name = QStringLiteral("velmora-count-%1").arg(++serial);
        std::optional<qint64> n;
        {
            QSqlDatabase own = QSqlDatabase::cloneDatabase(source, name);
            const QString options = own.connectOptions();
            own.setConnectOptions(options.isEmpty() ? readOnly
                                                    : options + QLatin1Char(';') + readOnly);
            if (own.open()) {
                try {
                    n = count(own);
                } catch (const VelmoraError&) {
                    n.reset();
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        return n;
    });
}

}  // namespace velmora
