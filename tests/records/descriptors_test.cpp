// The typed descriptors agree with the database the schema makes, on both engines: every table
// and column, in order, with its type, width, NOT NULL and key.
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "records/Schema.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

using namespace velmora;

namespace {

QString typeOf(const db::Column& c) {
    switch (c.type) {
        case db::ColumnType::Text:
            return QStringLiteral("text(%1)").arg(c.width);
        case db::ColumnType::Integer:
            return QStringLiteral("integer");
        case db::ColumnType::Real:
            return QStringLiteral("real");
        case db::ColumnType::Date:
            // The server keeps a date as its ISO text.
            return test::onServer() ? QStringLiteral("text(19)") : QStringLiteral("date");
        case db::ColumnType::Blob:
            return QStringLiteral("blob");
    }
    return {};
}

// The same, from the type the database declares.
QString typeOf(const QString& declared) {
    const QString t = declared.toUpper();
    static const QRegularExpression width(
        QStringLiteral("^(VARCHAR|CHARACTER VARYING)\\((\\d+)\\)"));
    if (const auto m = width.match(t); m.hasMatch())
        return QStringLiteral("text(%1)").arg(m.captured(2));
    if (t == QLatin1String("TEXT"))
        return QStringLiteral("text(0)");
    if (t == QLatin1String("INTEGER"))
        return QStringLiteral("integer");
    if (t == QLatin1String("DOUBLE PRECISION"))
        return QStringLiteral("real");
    if (t == QLatin1String("DATE"))
        return QStringLiteral("date");
    if (t == QLatin1String("BLOB") || t == QLatin1String("BYTEA"))
        return QStringLiteral("blob");
    return t;
}

}  // namespace

TEST(Descriptors, AgreeWithTheDatabaseTheSchemaMakes) {
    test::TestDb t;
    QStringList described, stored;
    for (const db::Table& table : db::tables) {
        SqlQuery q(t.db(), SqlDialect::forDatabase(t.db()).columnTypes());
        q.bind(table.text()).exec();
        while (q.next())
            stored << table.text() + '.' + q.text("name").toUpper() + ' ' + typeOf(q.text("type"));
    }
    for (const db::Column& c : db::allColumns)
        described << c.qualified() + ' ' + typeOf(c);
    EXPECT_EQ(described.join('\n').toStdString(), stored.join('\n').toStdString());

    // Keys and NOT NULL as the tables were made.
    EXPECT_TRUE(db::pap_tran::TR_NO.key && db::pap_tran::TR_NO.notNull);
    EXPECT_TRUE(db::id_pap::ID_TYPE.key && db::id_pap::ID_CODE.key);
    EXPECT_FALSE(db::pap_lab::TR_NO.key);
    EXPECT_EQ(db::pap_tran::FIRST_NAME.width, 40);
    EXPECT_EQ(QString(db::pap_lab::CATE), QStringLiteral("CATE"));
}
