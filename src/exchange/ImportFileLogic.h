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

    // What the verification screens are given: the counts, the heading's kind and the records
    // read (as "records", the address of the file's StagedRecords, valid while the screen is
    // open).
    static QVariantMap verificationArgs(const ImportFiles& files, const ImportCounts& counts);
    // Their answer: "choice" is "All" or "New"; anything else cancels.
    static std::optional<ImportMode> chosenMode(const QVariantMap& answer);

private:
    DataModule& m_dm;
    Interaction& m_ui;
};

}  // namespace velmora::exchange
