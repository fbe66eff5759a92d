// The records of an exchange file for velmora-exchange: which layout a file holds, a UTF-8 CSV
// for a spreadsheet, and the first records for a look.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "exchange/MemData.h"

namespace velmora::exchange::tool {

// The kind given, or else the one the first letter of the file name says.
std::optional<ExchangeKind> kindOfFile(const std::string& file, std::optional<char> kind);

// The layout of `file`: the kind's letter (given, or the first letter of the file name) and
// the items layout for an items file (".papx") or when `items` is set. Throws
// std::invalid_argument when the kind cannot be told or has no items file.
const RecordLayout& layoutOfFile(const std::string& file, std::optional<char> kind, bool items);

// RFC 4180 text in UTF-8 with a byte-order mark (spreadsheets take it as UTF-8): the column
// names, then one line per record; dates as yyyy-mm-dd[ hh:mm:ss], NULL as an empty field.
// The byte-order mark and the line of column names:
std::string csvHeader(const RecordLayout& layout);
// The line of record `row` of `table`, with its CR LF.
std::string csvRecord(const MemData& table, int row);

// "record n:" and each non-NULL value as "  COLUMN = value" for the first `count` records.
void printRecords(std::ostream& out, const MemData& table, int count);

}  // namespace velmora::exchange::tool
