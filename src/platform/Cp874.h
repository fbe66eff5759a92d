// Thai code page 874 (the Windows variant, with its characters in 0x80-0x9F): single-byte
// Thai text as exchange files and older register files carry it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace velmora {

// Bytes without a character in the code page become U+FFFD.
QString fromCp874(QByteArrayView bytes);
// Characters the code page cannot hold are written as '?'.
QByteArray toCp874(const QString& text);
// One character of the basic plane as its byte, '?' when the code page has none.
char toCp874Byte(char16_t c);

// Text of a file that may be UTF-8 (with or without a byte-order mark) or code page 874:
// valid UTF-8 is taken as such, anything else as code page 874.
QString decodeUtf8OrCp874(const QByteArray& bytes);

}  // namespace velmora
