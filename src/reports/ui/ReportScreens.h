// Registers the analysis screens by name.
#pragma once

#include "reports/PapCriteria.h"
#include "reports/ViaAnalysis.h"

#include <QVariantMap>

namespace velmora {

void registerReportScreens();

// The run of the analysis form from the arguments the selector passes: "report", "title",
// "year", dates as "yyyy-MM-dd" ("from", "to", "read_from", "read_to"; a missing pair means all
// dates) and the codes "unit", "perform", "lab", "screener", "cyto", "patho", "order".
PapReportRun papReportRunOf(const QVariantMap& args);

// The run of the VIA analysis form: "report", "title", "from" and "to" as "yyyy-MM-dd" (both
// missing or either not a date: all dates), "provider" (empty: every provider) and "order".
ViaReportRun viaReportRunOf(const QVariantMap& args);

}  // namespace velmora
