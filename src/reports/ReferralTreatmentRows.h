// The rows of the referral and treatment lists of the analyses, with the texts they show,
// worked out for the rows as they are read.
#pragma once

#include "platform/SearchResult.h"

#include <QStringList>

namespace velmora {

class DataModule;

// refer_tran rows: full_name, id_text (the ID as printed).
struct ReferralRows {
    static QStringList computed();
    static SearchResult::Compute compute();
};

// pap_activity rows: full_name; id_text; treat (the treatment methods, joined with ",");
// fu_full_name (the receiving hospital's title and name); place (that, or "ตรวจรักษาด้วยวิธีอื่น" for a
// treatment elsewhere than a hospital); sum_note (morphology, grade, diagnosis, result, note).
struct TreatmentRows {
    static QStringList computed();
    static SearchResult::Compute compute(DataModule& dm);
};

}  // namespace velmora
