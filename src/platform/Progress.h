// The progress of a long task (an export, an import) as the user sees it, with a way to cancel.
#pragma once

#include <QString>

namespace velmora {

class Progress {
public:
    virtual ~Progress() = default;

    // Starts a step of the task: what it does and how many units it has (0: not known).
    virtual void begin(const QString& label, qint64 total) = 0;
    // `done` units of the current step are done. False once the user has asked to cancel; the
    // task then stops at its next safe point and leaves nothing half-done.
    virtual bool advance(qint64 done) = 0;
};

// For callers without a user: shows nothing, never cancels.
class SilentProgress : public Progress {
public:
    void begin(const QString&, qint64) override {}
    bool advance(qint64) override { return true; }
};

}  // namespace velmora
