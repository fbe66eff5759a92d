/*
 * Imports one exchange file chosen by the user. The file's name gives its kind. Its files are read
 * under a progress display. For kinds with a verification, the rows are classified and a screen
 * picks the import mode. The records are then written and the counts reported. Each stage runs
 * through guarded, and an empty optional from any stage ends the import with false. An
 * ImportCancelled thrown during reading or writing shows the cancellation message and also returns
 * false.
 */
#include "ImportFileLogic.h"

#include "ExchangeFileNames.h"
#include "ExchangeKinds.h"
#include "Screens.h"

#include "platform/Guarded.h"
#include "platform/Interaction.h"

#include <QDir>

namespace velmora::exchange {

// An empty name means the dialog was closed without a file, so nothing is imported.
bool ImportFileLogic::run() {
    const QString file = m_ui.chooseOpenFile(caption(), filters());
    if (file.isEmpty())
        return false;
    return importFile(file);
}

bool ImportFileLogic::importFile(const QString& file) {
    // A file whose name gives no kind returns false and shows no message.
    const std::optional<ExchangeKind> kind = exchangeKindOfFile(file);
    if (!kind)
        return false;  // a file of no kind is left alone, without a word
    std::optional<ImportFiles> files;
    try {
        // The progress object lives only inside the try. It is destroyed during unwinding, before
        // the cancellation message box is shown.
        const std::unique_ptr<Progress> progress = m_ui.startProgress(caption());
        files = guarded(m_ui, [&] { return readImportFiles(m_dm, file, *kind, *progress); });
    } catch (const ImportCancelled&) {
        m_ui.messageBox(caption(), ImportCancelled::message(), MessageTone::Normal);
        return false;
    }
    if (!files)
        return false;

    // ImportMode::All is the mode for kinds without a verification, such as the population kind.
    ImportMode mode = ImportMode::All;
    const std::optional<ImportVerification>& verification = exchangeKind(*kind).import.verification;
    const bool verified = verification.has_value();
    if (verified) {
        // The classify counts are only shown on the screen. The screen receives a raw pointer into
        // files->records, which stays alive for the whole call.
        const auto counts = guarded(m_ui, [&] { return classify(m_dm, *files); });
        if (!counts)
            return false;
        const auto chosen = openScreenNamed<screens::ImportVerify>(
            m_ui, verification->screen, {*kind, *counts, files->records.get()});
        // No choice from the screen stops the import before anything is written.
        if (!chosen)
            return false;
        mode = chosen->mode;
    }

    std::optional<ImportResult> result;
    try {
        // The write gets a progress of its own, separate from the one used for reading.
        const std::unique_ptr<Progress> progress = m_ui.startProgress(caption());
        result = guarded(m_ui, [&] { return importRecords(m_dm, *files, mode, *progress); });
    } catch (const ImportCancelled&) {
        m_ui.messageBox(caption(), ImportCancelled::message(), MessageTone::Normal);
        return false;
    }
    if (!result)
        return false;
    // The backup line is added only when importRecords reported a backup path. The path is shown
    // with the platform's separators.
    const QString backup = result->backup.isEmpty()
                               ? QString()
                               : QStringLiteral("\nสำรองฐานข้อมูลก่อน Import ไว้ที่ ") +
                                     QDir::toNativeSeparators(result->backup);
    // Verified kinds report only the number of records taken. Zero taken shows "no data" and
    // returns false.
    if (verified) {
        if (result->taken == 0) {
            m_ui.messageBox(caption(), QStringLiteral("ไม่มีข้อมูล Import "), MessageTone::Normal);
            return false;
        }
        m_ui.messageBox(caption(),
                        QStringLiteral("Import ข้อมูล จำนวน ") + QString::number(result->taken) +
                            QStringLiteral(" ราย  เรียบร้อยแล้ว") + backup,
                        MessageTone::Normal);
        return true;
    }
    // Other kinds report added, replaced and skipped counts. The result is true only when
    // something changed. For example, 0 added, 0 replaced and 5 skipped shows the done message but
    // returns false.
    m_ui.messageBox(caption(),
                    QStringLiteral("Import ข้อมูลเรียบร้อย\nเพิ่มใหม่ %1 ราย  แทนที่ข้อมูลเดิม %2 ราย  "
                                   "ข้ามข้อมูลที่ซ้ำเดิม %3 ราย")
                            .arg(result->added)
                            .arg(result->replaced)
                            .arg(result->skipped) +
                        backup,
                    MessageTone::Normal);
    return result->added + result->replaced > 0;
}

}  // namespace velmora::exchange
