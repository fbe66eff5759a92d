// Rows put straight into a test database, bypassing the screens: the fixtures of most tests.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace velmora::test {

// INSERT of the given columns (any case) with bound values; a failure throws DbError.
void insertRow(const QSqlDatabase& db, const QString& table, const QVariantMap& row);

// The first column of the first row of a query, as a number.
int countRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

}  // namespace velmora::test
