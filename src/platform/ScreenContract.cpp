#include "ScreenContract.h"

namespace velmora {

namespace {
// The modal result under its key: 1 OK, 2 Cancel.
const QString kResult = QStringLiteral("result");
constexpr int kOk = 1, kCancel = 2;
}  // namespace

QVariantMap ScreenReply::ok(QVariantMap fields) {
    fields.insert(kResult, kOk);
    return fields;
}

QVariantMap ScreenReply::cancel() {
    return {{kResult, kCancel}};
}

bool ScreenReply::isOk(const QVariantMap& reply) {
    return reply.value(kResult).toInt() == kOk;
}

}  // namespace velmora
