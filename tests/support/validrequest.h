// A new request filled so that it passes every save check of the request form: where the request
// tests and the window pictures start from. Header only: the includer links the request logic.
#pragma once

#include "requests/RequestFormLogic.h"

namespace velmora::test {

inline constexpr const char* kValidRequestId = "1101700203450";  // passes isValidNationalId

// `performer` must be a PER_CODE of id_setup.
inline void fillValidRequest(RequestFormLogic& l, const QString& performer) {
    l.setText("ID_NO", kValidRequestId);
    l.setText("FIRST_NAME", "สมศรี");
    l.setText("LAST_NAME", "ใจดี");
    l.setText("BIRTH_YEAR", "2522");
    l.setAgeText("45");
    l.setDateText("LMP", "01/06/2567");
    l.setText("PERFORM_CODE", performer);
    l.leavePerformer();
    l.setItemTicked(RequestItems::Specimen, 1, true);  // Cervical
}

}  // namespace velmora::test
