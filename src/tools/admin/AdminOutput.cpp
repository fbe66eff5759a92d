#include "AdminOutput.h"

namespace velmora {

void writeLine(std::FILE* out, const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out);
}

}  // namespace velmora
