#include "DatabaseLocation.h"

#include "Errors.h"

#include <QUrl>
#include <QUrlQuery>

namespace velmora {

namespace {

bool isServerUrl(const QString& text) {
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

DbError badUrl(const QString& text, const QString& why) {
    QUrl shown(text);
    shown.setPassword({});
    return DbError(
        QStringLiteral("ที่อยู่ฐานข้อมูลไม่ถูกต้อง: %1\n%2")
            .arg(shown.isValid() ? shown.toString() : QStringLiteral("postgresql://…"), why));
}

}  // namespace

DatabaseLocation DatabaseLocation::parse(const QString& text) {
    DatabaseLocation at;
    if (!isServerUrl(text)) {
        at.path = text;
        return at;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        throw badUrl(text, url.errorString());
    at.engine = Engine::PostgreSQL;
    at.host = url.host();
    at.port = url.port(-1);
    at.user = url.userName();
    at.password = url.password();
    at.database = url.path().mid(1);
    if (at.database.isEmpty() || at.database.contains(QLatin1Char('/')))
        throw badUrl(text, QStringLiteral("ต้องระบุชื่อฐานข้อมูลหลังชื่อเครื่อง เช่น "
                                          "postgresql://velmora@server/pap"));
    QStringList options;
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host")) {
            at.host = value;  // a socket folder
        } else if (key == QLatin1String("sslmode") || key == QLatin1String("connect_timeout") ||
                   key == QLatin1String("application_name")) {
            if (value.contains(QLatin1Char(';')))
                throw badUrl(text, QStringLiteral("ค่า %1 ต้องไม่มีเครื่องหมาย ;").arg(key));
            options << key + QLatin1Char('=') + value;
        } else {
            throw badUrl(text, QStringLiteral("ไม่รู้จักตัวเลือก %1").arg(key));
        }
    }
    at.options = options.join(QLatin1Char(';'));
    return at;
}

QString DatabaseLocation::display() const {
    if (!isServer())
        return path;
    const auto encoded = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    QString shown = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        shown += encoded(user) + QLatin1Char('@');
    QStringList query;
    if (host.startsWith(QLatin1Char('/')))
        query << QStringLiteral("host=") + QString::fromLatin1(QUrl::toPercentEncoding(host, "/"));
    else if (host.contains(QLatin1Char(':')))
        shown += QLatin1Char('[') + host + QLatin1Char(']');  // an IPv6 address
    else
        shown += host;
    if (port > 0)
        shown += QLatin1Char(':') + QString::number(port);
    shown += QLatin1Char('/') + encoded(database);
    for (const QString& option : options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = option.indexOf(QLatin1Char('='));
        query << option.left(eq) + QLatin1Char('=') + encoded(option.mid(eq + 1));
    }
    if (!query.isEmpty())
        shown += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return shown;
}

DatabaseLocation DatabaseLocation::withDatabase(const QString& name) const {
    DatabaseLocation other = *this;
    other.database = name;
    return other;
}

}  // namespace velmora
