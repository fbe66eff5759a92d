// The import of the main menu's "Import ข้อมูล" button: the file chosen, its kind by the first
// letter of its name, the verification of requests and results, the write, the messages.
#pragma once

#include "RecordImport.h"

namespace velmora {
class Interaction;
class DataModule;
}  // namespace velmora

namespace velmora::exchange {

class ImportFileLogic {
public:
    ImportFileLogic(DataModule& dm, Interaction& ui) : m_dm(dm), m_ui(ui) {}

    static QString caption() { return QStringLiteral("Import ข้อมูล"); }
    // The file dialog's filters.
    static QString filters() { return QStringLiteral("Pap Export file (*.pap);;All file (*.*)"); }

    // The whole import; false when nothing was imported (cancelled, refused, or a file whose
    // name starts with a letter of no kind).
    bool run();
    // The import of one chosen file.
    bool importFile(const QString& file);

private:
    DataModule& m_dm;
    Interaction& m_ui;
};

}  // namespace velmora::exchange
