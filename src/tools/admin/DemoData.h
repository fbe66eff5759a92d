// Fictitious but realistic data for trying the program and measuring it: a provincial office's
// women, requests with their items, results with Bethesda items, VIA screenings, referrals and
// follow-up activities.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace velmora {

struct DemoSize {
    int women = 100'000;
    int requests = 300'000;
    int results = 250'000;
    int via = 30'000;
    int referrals = 6'000;
    int activities = 6'000;
    int hpv = 50'000;  // HPV DNA tests

    // Every count `factor` times the default (a province is ten times a district); nothing for
    // a factor below 1 or one whose counts would not fit.
    static std::optional<DemoSize> scaled(int factor);
};

struct DemoCounts {
    qint64 women = 0, requests = 0, requestItems = 0, results = 0, resultItems = 0, abnormal = 0;
    qint64 via = 0, referrals = 0, activities = 0, hospitals = 0, hpv = 0;
};

// Fills the database at `path` (already created, with no site set up) in one transaction, step
// by step through the bulk writer; the same size and seed give the same register. A PostgreSQL
// URL is filled by copying a temporary file made the same way. Throws FileError when the file is
// missing, DbError when the database cannot be written.
DemoCounts makeDemo(const QString& path, const DemoSize& size, unsigned seed,
                    const std::function<void(const QString&)>& progress = {});

}  // namespace velmora
