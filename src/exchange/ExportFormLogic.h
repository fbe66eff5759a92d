// The export screen ("Export ข้อมูล"): a record set for each exchange kind and one for VIA, each
// with its page of conditions, the list of the records found with a tick per record, and the
// export of the ticked records to an exchange file with its printed summary.
#pragma once

#include "ExportSelection.h"
#include "ExportSummary.h"

#include "platform/SearchLogic.h"
#include "records/DataModule.h"

#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {
class Interaction;
}

namespace velmora::exchange {

// The sets by their number on the window ("ชุดข้อมูลที่ n"); a kind names its own
// (ExportSetDefinition::number).
enum class ExportSet { Requests = 1, Population, Referrals, FollowUp, Cytology, Via };

struct ExportSetInfo {
    ExportSet set;
    QString caption;                   // of its button, lines separated by '\n'
    std::optional<ExchangeKind> kind;  // none for VIA: its page is empty
};

// One page: its conditions, the records they found and the ticks held for them until an export.
class ExportPage : public SearchLogic {
public:
    ExportPage(DataModule& dm, Interaction& ui, ExchangeKind kind);

    ExchangeKind kind() const { return m_kind; }
    ExportSelection& selection() { return m_selection; }
    const QVector<SearchColumn>& columns() const;

    // "แสดงข้อมูลตามเงื่อนไข". False with "โปรดระบุหน่วยงานป้ายเสมียร์" when the page needs a
    // unit and has none, with "ไม่มีข้อมูล" when nothing was found, or after a database error.
    bool search() override;
    // The list read again with the same conditions, its ticks as stored; no messages but errors.
    bool reload();

    // The tick a row shows: the one set here, else the stored SELECT_FLAG.
    bool ticked(qsizetype row);
    void setTicked(qsizetype row, bool ticked);
    // "เลือกทั้งหมด", "ไม่เลือกทั้งหมด" (every row found), "เลือกเฉพาะกลุ่มเป้าหมาย" (ticks the
    // rows of a target age of the kind's UnitSelection, leaves the others; a kind chosen by
    // unit only).
    void tickAll(bool ticked);
    void tickTargetGroup();

    // The keys of the ticked rows in list order, and of the rows whose stored tick was taken
    // off here. Reads every row of the list.
    QStringList tickedKeys();
    QStringList untickedKeys();

private:
    bool openList();
    bool storedTick(qsizetype row);

    DataModule& m_dm;
    ExchangeKind m_kind;
    ExportSelection m_selection;
    // Per row read so far: -1 as stored, 0 taken off, 1 ticked.
    QVector<qint8> m_ticks;
};

class ExportFormLogic {
public:
    ExportFormLogic(DataModule& dm, Interaction& ui);
    ~ExportFormLogic();

    static QString caption() { return QStringLiteral("Export ข้อมูล"); }
    // Every set in the order of its number.
    static const QVector<ExportSetInfo>& sets();

    // On show: the local hospital list, and the unit boxes set to the site's own code.
    void show();
    // A set button: shows that set's page only (none before the first choice).
    void choose(ExportSet set) { m_current = set; }
    std::optional<ExportSet> current() const { return m_current; }
    // The page of a set with records (not VIA).
    ExportPage& page(ExportSet set);

    const QVector<LocalHospital>& hospitals() const { return m_hospitals; }
    // "กำหนดสถานพยาบาลที่ติดต่อ": the local hospital register, then the list read again.
    void defineHospitals();

    // "Export ข้อมูล" on the page of `set`: asks, writes the files, marks the records, shows
    // the summary and where the files are. False when nothing was exported.
    bool exportTicked(ExportSet set);

    // The summary's heading for the page's conditions and `count` records.
    ExportHeading heading(ExportSet set, qsizetype count);

private:
    QString hospitalTitleAndName(const QString& code);

    DataModule& m_dm;
    Interaction& m_ui;
    std::optional<ExportSet> m_current;
    std::vector<std::unique_ptr<ExportPage>> m_pages;  // one for each kind, in its order
    QVector<LocalHospital> m_hospitals;
};

}  // namespace velmora::exchange
