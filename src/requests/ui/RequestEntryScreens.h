// Registers the Pap smear request form with the screen registry: "RequestForm".
#pragma once

namespace velmora {

// RequestForm, args "mode": "new" (no request loaded), "edit" (the request search first; when
// nothing is chosen the form is not shown and the answer is Cancel) or "manual" (a new request
// for a cytology unit, "manual_no" its reference). Answers "result" 1 when the form was shown
// and db::pap_tran::TR_NO, the form's request when it closed.
void registerRequestEntryScreens();

}  // namespace velmora
