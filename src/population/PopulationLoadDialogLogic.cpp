/*
 * Holds the PERSON and HOME paths, the all-ages option and a preview built by
 * PopulationFileLoader. check reads the files into the preview, the count, rows and kindText
 * methods show it, and load writes it. Every setter that changes an input drops the preview, and
 * canLoad needs one, so load writes only what the current inputs previewed.
 */
#include "PopulationLoadDialogLogic.h"

#include "platform/Guarded.h"
#include "platform/Interaction.h"

namespace velmora {

namespace {
const QString kCaption = QStringLiteral("นำเข้าจากแฟ้มมาตรฐาน 43 แฟ้ม");
const QString kFilter = QStringLiteral("แฟ้ม 43 แฟ้ม (*.txt *.TXT);;ทุกแฟ้ม (*)");
}  // namespace

PopulationLoadDialogLogic::PopulationLoadDialogLogic(DataModule& dm, Interaction& ui)
    : m_dm(dm), m_ui(ui) {}

void PopulationLoadDialogLogic::setPersonPath(const QString& path) {
    // Setting the same path again keeps the preview; only a real change drops it.
    if (path != m_personPath)
        m_preview.reset();
    m_personPath = path;
}

void PopulationLoadDialogLogic::setHomePath(const QString& path) {
    if (path != m_homePath)
        m_preview.reset();
    m_homePath = path;
}

void PopulationLoadDialogLogic::setAllAges(bool all) {
    if (all != m_allAges)
        m_preview.reset();
    m_allAges = all;
}

void PopulationLoadDialogLogic::choosePerson() {
    const QString path = m_ui.chooseOpenFile(QStringLiteral("เลือกแฟ้ม PERSON"), kFilter);
    // An empty path means the file dialog was cancelled, and the earlier choice stays.
    if (!path.isEmpty())
        setPersonPath(path);
}

void PopulationLoadDialogLogic::chooseHome() {
    const QString path = m_ui.chooseOpenFile(QStringLiteral("เลือกแฟ้ม HOME"), kFilter);
    if (!path.isEmpty())
        setHomePath(path);
}

bool PopulationLoadDialogLogic::check() {
    // The old preview is dropped first, so a failed check leaves nothing to load.
    m_preview.reset();
    if (!canCheck()) {
        m_ui.messageBox(kCaption, QStringLiteral("โปรดเลือกแฟ้ม PERSON"), MessageTone::Red);
        return false;
    }
    auto p = guarded(m_ui, [&] {
        return PopulationFileLoader(m_dm).preview(m_personPath, m_homePath, {.allAges = m_allAges});
    });
    // No value means guarded caught a failure while reading the files.
    if (!p)
        return false;
    // A preview that is not ok carries refusedWhole, the reason the whole file was refused, shown
    // in red.
    if (!p->ok()) {
        m_ui.messageBox(kCaption, p->refusedWhole, MessageTone::Red);
        return false;
    }
    m_preview = std::move(*p);
    return true;
}

bool PopulationLoadDialogLogic::canLoad() const {
    // A preview with only unchanged or skipped women has nothing to write, so load stays off.
    return m_preview && (!m_preview->added.isEmpty() || !m_preview->updated.isEmpty());
}

QString PopulationLoadDialogLogic::kindText(int kind) {
    switch (kind) {
        case New:
            return QStringLiteral("เพิ่มใหม่");
        case Updated:
            return QStringLiteral("ปรับปรุง");
        case Unchanged:
            return QStringLiteral("ไม่เปลี่ยนแปลง");
        default:
            // Kinds from FirstSkip on map to skip reasons by offset: kind 5 is PersonSkip 2. The
            // same offset indexes skipped and skippedRows below.
            return QStringLiteral("ไม่นำเข้า: ") + personSkipText(PersonSkip(kind - FirstSkip));
    }
}

int PopulationLoadDialogLogic::count(int kind) const {
    if (!m_preview)
        return 0;
    switch (kind) {
        case New:
            return int(m_preview->added.size());
        case Updated:
            return int(m_preview->updated.size());
        case Unchanged:
            return m_preview->unchanged;
        default:
            return m_preview->skipped[kind - FirstSkip];
    }
}

const QVector<ListedPerson>& PopulationLoadDialogLogic::rows(int kind) const {
    // A static empty list lets the returned reference stay valid when there is no preview.
    static const QVector<ListedPerson> none;
    if (!m_preview)
        return none;
    switch (kind) {
        case New:
            return m_preview->addedRows;
        case Updated:
            return m_preview->updatedRows;
        case Unchanged:
            return m_preview->unchangedRows;
        default:
            return m_preview->skippedRows[kind - FirstSkip];
    }
}

bool PopulationLoadDialogLogic::load() {
    if (!canLoad())
        return false;
    std::optional<PopulationLoadResult> r;
    {
        // The inner scope destroys the progress window before any message box appears.
        const std::unique_ptr<Progress> progress = m_ui.startProgress(kCaption);
        r = guarded(m_ui, [&] { return PopulationFileLoader(m_dm).write(*m_preview, *progress); });
    }
    if (!r)
        return false;
    // On cancel the preview is kept, so the user can load it again.
    if (r->cancelled) {
        m_ui.messageBox(kCaption, QStringLiteral("ยกเลิกการนำเข้าแล้ว  ไม่มีข้อมูลใดถูกบันทึก"),
                        MessageTone::Normal);
        return false;
    }
    // After a write the preview is dropped, and canLoad is false until the next check.
    m_preview.reset();
    m_ui.messageBox(kCaption,
                    QStringLiteral("นำเข้าข้อมูลประชากรแล้ว  เพิ่มใหม่ %1 คน  ปรับปรุง %2 คน")
                        .arg(r->added)
                        .arg(r->updated),
                    MessageTone::Normal);
    return true;
}

}  // namespace velmora
