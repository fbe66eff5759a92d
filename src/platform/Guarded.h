// The screen-logic boundary for the program's own errors: run one step, show what failed in
// the error box, and let the caller abandon the rest.
#pragma once

#include "Errors.h"
#include "Interaction.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace velmora {

// Runs `action`. A VelmoraError it raises is shown through `ui.errorBox` with its own text and
// goes no further. A step without a result gives whether it ran through; a step with one gives
// the result, or nothing when it failed. Anything else (a bug, bad_alloc) is not ours to hide.
template <class Action>
auto guarded(Interaction& ui, Action&& action) {
    using Result = std::invoke_result_t<Action>;
    if constexpr (std::is_void_v<Result>) {
        try {
            std::forward<Action>(action)();
            return true;
        } catch (const VelmoraError& e) {
            ui.errorBox(e.message(), e.detail());
            return false;
        }
    } else {
        try {
            return std::optional<Result>(std::forward<Action>(action)());
        } catch (const VelmoraError& e) {
            ui.errorBox(e.message(), e.detail());
            return std::optional<Result>();
        }
    }
}

}  // namespace velmora
