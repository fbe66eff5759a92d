// Runs the leave-rules of a form's boxes once per leave. A rule may raise a dialog, and a dialog
// takes the focus from the box, which would otherwise leave it a second time and run the rule
// again (the warning shown twice, a second rule undoing what the user typed). While a rule runs,
// or while the form moves the focus itself, further leaves are not acted on.
#pragma once

#include <utility>

namespace velmora {

class LeaveGuard {
public:
    bool active() const { return m_depth > 0; }

    // Runs `rule` unless a leave is already being handled; false when it did not run.
    template <class Rule>
    bool run(Rule&& rule) {
        if (active())
            return false;
        Hold hold(*this);
        std::forward<Rule>(rule)();
        return true;
    }

    // Holds the guard for a scope: focus moves the form makes itself are not leaves.
    class Hold {
    public:
        explicit Hold(LeaveGuard& guard) : m_guard(guard) { ++m_guard.m_depth; }
        ~Hold() { --m_guard.m_depth; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        LeaveGuard& m_guard;
    };

private:
    int m_depth = 0;
};

}  // namespace velmora
