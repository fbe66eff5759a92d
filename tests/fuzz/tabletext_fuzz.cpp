// Reads arbitrary bytes as the table text of an exchange file, as fileToMemData does after the
// container: the records must load or the reader must throw ConversionError and leave the table
// as it was. What loaded must write out and read back, and a second round must change nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "container/ExchangeFile.h"
#include "exchange/MemData.h"
#include "exchange/TableText.h"
#include "platform/Errors.h"

namespace {

using namespace velmora;
using namespace velmora::exchange;

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// MemData's own == with NaN equal to itself ("nan" is a number the reader takes).
bool sameValues(const MemData& a, const MemData& b) {
    if (a.rowCount() != b.rowCount())
        return false;
    for (int r = 0; r < a.rowCount(); ++r)
        for (int c = 0; c < a.columnCount(); ++c) {
            const QVariant& x = a.value(r, c);
            const QVariant& y = b.value(r, c);
            const bool bothNaN = x.typeId() == QMetaType::Double &&
                                 y.typeId() == QMetaType::Double && std::isnan(x.toDouble()) &&
                                 std::isnan(y.toDouble());
            if (!bothNaN && x != y)
                return false;
        }
    return true;
}

MemData readBack(const MemData& table) {
    MemData again(table.layout());
    listToMemData(dataSetToList(table), again);
    return again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the record layout; the rest is the text.
    const RecordLayout& layout = recordLayout(LayoutId(data[0] % recordLayoutCount()));
    const std::vector<std::string> lines =
        splitLines(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    // One pass over a line must give the fields one look-up at a time gives.
    if (lines.size() > 1) {
        const int count = layout.columnCount() + 2;
        const std::vector<std::string_view> fields = csvFields(lines[1], count);
        for (int k = 1; k <= count; ++k)
            check(fields[k - 1] == csvFieldAt(lines[1], k));
    }

    MemData table(layout);
    table.setValue(table.appendRow(), 0, QStringLiteral("before"));
    const MemData before = table;
    try {
        listToMemData(lines, table);
    } catch (const ConversionError&) {
        check(table == before);
        return 0;
    }
    int records = 0;
    for (std::size_t i = 1; i < lines.size(); ++i)
        records += lines[i].empty() ? 0 : 1;
    check(table.rowCount() == records);

    // Writing replaces line breaks and quotes, so the first round may change texts; after that
    // the values must hold still.
    const MemData once = readBack(table);
    check(once.rowCount() == table.rowCount());
    check(sameValues(readBack(once), once));
    return 0;
}
